// SdlDevice's events without a screen: the keys and text the game acts on,
// the window close, and the order they are delivered in.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/sdl/raw_message.h"
#include "device/sdl/sdl_backend.h"

namespace tavrin {
namespace {

using Kind = InputEvent::Kind;

// Down, Press and Close build the InputEvent values that the expected lists are compared with.
// Down takes an int and widens it to char32_t, so cases can write the game's key codes as plain
// numbers, such as 13 for Return or 38 for Up.
InputEvent Down(int code) { return {Kind::KeyDown, static_cast<char32_t>(code)}; }
InputEvent Press(char32_t code) { return {Kind::KeyPress, code}; }
InputEvent Close() { return {Kind::Close, 0}; }

// Builds the key-down event that SDL would deliver. The scancode comes from the keycode through
// SDL_GetScancodeFromKey, so translation sees the same key whichever field it reads. repeat marks
// an auto-repeated press of a held key, and the modifiers stay zero unless WithModifiers sets
// them.
SDL_Event KeyDownEvent(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

// Reuses the key-down's keysym and changes only the type and state, so the two events differ in
// nothing but direction.
SDL_Event KeyUpEvent(SDL_Keycode key) {
  SDL_Event e = KeyDownEvent(key);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  return e;
}

// The event is zeroed and at most one byte fewer than the buffer holds is copied, so the text
// always stays NUL-terminated. Longer input is cut short.
SDL_Event TextEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// Only the sub-event id is set, and windowID stays zero.
SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

SDL_Event QuitEvent() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// Takes the event by value and returns the changed copy, so it can wrap a builder call inline in a
// table row.
SDL_Event WithModifiers(SDL_Event e, Uint16 mod) {
  e.key.keysym.mod = mod;
  return e;
}

// A raw window-system event as SDL hands it on, of no window system (Xlib
// headers stay out of this file: they define KeyPress as a macro), so only
// the choice of key source is at stake.
SDL_Event RawEvent() {
  SDL_Event e{};
  e.type = SDL_SYSWMEVENT;
  // The message is shared from test::RawMessageOfNoWindowSystem as const, and the event's field is
  // a non-const pointer, so the cast is needed to store it.
  e.syswm.msg = const_cast<SDL_SysWMmsg*>(&test::RawMessageOfNoWindowSystem());
  return e;
}

// Short aliases that keep each table row on one line.
constexpr KeySource kText = KeySource::TextInput;
constexpr KeySource kRaw = KeySource::RawKeys;
constexpr WindowRequest kNone = WindowRequest::None;
constexpr WindowRequest kToggle = WindowRequest::ToggleFullScreen;

// One table row: the event, the key source TranslateEvent runs under, the input events it must
// append, and the window request it must return. The request defaults to kNone, so only the rows
// expecting a display switch name one.
struct TranslationCase {
  const char* name;
  SDL_Event event;
  KeySource source;
  std::vector<InputEvent> expected;
  WindowRequest request = kNone;
};

TEST(SdlTranslateEvent, KeysTextAndCloseBecomeTheGamesEvents) {
  // Return and keypad Enter both give Down(13) then Press(13). Backspace gives only Press(8). Up
  // and Down give only key-downs. A held F11 returns the default kNone, so the display switches
  // once. Text splits into one Press per code point, and the cut-off sequence "\xE3\x81" before
  // 'z' yields U+FFFD then 'z'.
  const TranslationCase cases[] = {
      {"Return", KeyDownEvent(SDLK_RETURN), kRaw, {Down(13), Press(13)}},
      {"keypad Enter", KeyDownEvent(SDLK_KP_ENTER), kRaw, {Down(13), Press(13)}},
      {"Escape", KeyDownEvent(SDLK_ESCAPE), kRaw, {Down(27), Press(27)}},
      {"BackSpace: a key-press only", KeyDownEvent(SDLK_BACKSPACE), kRaw, {Press(8)}},
      {"Up", KeyDownEvent(SDLK_UP), kRaw, {Down(38)}},
      {"Down", KeyDownEvent(SDLK_DOWN), kRaw, {Down(40)}},
      {"keys act the same with text input on", KeyDownEvent(SDLK_RETURN), kText, {Down(13), Press(13)}},
      {"a held key repeats", KeyDownEvent(SDLK_DOWN, true), kRaw, {Down(40)}},
      {"Shift and Ctrl with Enter change nothing", WithModifiers(KeyDownEvent(SDLK_RETURN), KMOD_SHIFT | KMOD_CTRL),
       kRaw, {Down(13), Press(13)}},
      {"a letter's key-down gives nothing", KeyDownEvent(SDLK_a), kRaw, {}},
      {"Left gives nothing", KeyDownEvent(SDLK_LEFT), kRaw, {}},
      {"key-up gives nothing", KeyUpEvent(SDLK_RETURN), kRaw, {}},
      {"F11 switches the display and is no key of the game", KeyDownEvent(SDLK_F11), kRaw, {}, kToggle},
      {"F11 held switches once", KeyDownEvent(SDLK_F11, true), kRaw, {}},
      {"Alt+Enter switches the display and is never Enter", WithModifiers(KeyDownEvent(SDLK_RETURN), KMOD_LALT),
       kRaw, {}, kToggle},
      {"right Alt with keypad Enter too", WithModifiers(KeyDownEvent(SDLK_KP_ENTER), KMOD_RALT), kText, {}, kToggle},
      {"Alt+Escape is Escape", WithModifiers(KeyDownEvent(SDLK_ESCAPE), KMOD_LALT), kRaw, {Down(27), Press(27)}},
      {"typed ASCII", TextEvent("ka"), kText, {Press(U'k'), Press(U'a')}},
      {"one key-press per code point",
       TextEvent("\xE3\x81\x82-\xF0\x9F\x98\x80\xC3\xA9"),  // あ - 😀 é
       kText, {Press(U'あ'), Press(U'-'), Press(U'😀'), Press(U'é')}},
      {"a broken sequence gives the replacement character", TextEvent("\xE3\x81z"), kText,
       {Press(0xFFFD), Press(U'z')}},
      {"text input is not read while raw keys are", TextEvent("ka"), kRaw, {}},
      {"raw keys are not read while text input is", RawEvent(), kText, {}},
      {"a raw event that is no key press gives nothing", RawEvent(), kRaw, {}},
      {"quit", QuitEvent(), kRaw, {Close()}},
      {"window close request", WindowEvent(SDL_WINDOWEVENT_CLOSE), kRaw, {Close()}},
      {"other window events give nothing", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), kRaw, {}},
  };
  // Each case gets a fresh out vector, so the expected list must match everything TranslateEvent
  // appended. The case name goes into both failure messages because one test checks every row.
  for (const TranslationCase& c : cases) {
    std::vector<InputEvent> out;
    EXPECT_EQ(TranslateEvent(c.event, c.source, out), c.request) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

// XLookupString's answer for a key (its keysym and Latin-1 text) becomes the
// typed characters, as the layout and Shift made them.
TEST(SdlDevicePollEvent, DeliversInArrivalOrderAndOneCloseForCloseAndQuit) {
  SdlDevice dev;
  // Empties SDL's queue, so the result holds only the events pushed here.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Traced: Down gives Down(40); Return gives Down(13) and Press(13); "ta" gives two presses;
  // Backspace gives Press(8). The window close and the quit together yield a single Close. The Up
  // after them still arrives as Down(38).
  std::vector<SDL_Event> events = {KeyDownEvent(SDLK_DOWN), KeyDownEvent(SDLK_RETURN), TextEvent("ta"),
                                   KeyDownEvent(SDLK_BACKSPACE), WindowEvent(SDL_WINDOWEVENT_CLOSE),
                                   QuitEvent(), KeyDownEvent(SDLK_UP)};
  // SDL_PushEvent returns 1 once the event is queued. The assertion stops the test if any push
  // fails, since the expected list would then be wrong.
  for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

  std::vector<InputEvent> got;
  InputEvent event;
  while (dev.PollEvent(event)) got.push_back(event);
  const std::vector<InputEvent> expected = {Down(40), Down(13), Press(13), Press(U't'), Press(U'a'),
                                            Press(8), Close(), Down(38)};
  EXPECT_EQ(got, expected);
  // Once PollEvent has returned false, asking again still returns false.
  EXPECT_FALSE(dev.PollEvent(event)) << "an empty queue stays empty";
}

// Shift, Ctrl and the lock keys change nothing the game reads, nor does Alt
// but with Enter, where it asks for the display switch.
TEST(SdlTranslateEvent, ModifierKeysChangeNothing) {
  const SDL_Keycode keys[] = {SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_UP, SDLK_DOWN, SDLK_a};
  const Uint16 modifiers[] = {KMOD_LSHIFT, KMOD_RCTRL, KMOD_CAPS, KMOD_NUM, KMOD_LSHIFT | KMOD_LCTRL, KMOD_LALT};
  for (KeySource source : {kRaw, kText}) {
    for (SDL_Keycode key : keys) {
      std::vector<InputEvent> plain;
      // Each key is first translated unmodified under the same source, so the test checks only
      // that modifiers change nothing, not what the key itself gives.
      TranslateEvent(KeyDownEvent(key), source, plain);
      for (Uint16 modifier : modifiers) {
        // Left Alt with Return or keypad Enter is skipped because that combination asks for the
        // display switch.
        if (modifier == KMOD_LALT && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) continue;
        std::vector<InputEvent> out;
        EXPECT_EQ(TranslateEvent(WithModifiers(KeyDownEvent(key), modifier), source, out), kNone);
        EXPECT_EQ(out, plain) << SDL_GetKeyName(key) << " with modifiers " << modifier;
      }
    }
  }
}

}  // namespace
}  // namespace tavrin
