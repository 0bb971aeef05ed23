// Typed characters from the raw X key events: a key's own text as
// XLookupString gives it, without control characters.

#include "device/sdl/x11_raw_keys.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tavrin {
namespace {

// Builds the key-press event that carries one typed code point.
InputEvent Press(char32_t code) { return {InputEvent::Kind::KeyPress, code}; }

TEST(RawKeyCharacters, TheKeysOwnTextWithoutControlCharacters) {
  struct Case {
    const char* name;
    unsigned long keysym;
    // The bytes XLookupString would give for the key, read as Latin-1: "\xE9" becomes U+00E9.
    std::string_view latin1;
    std::vector<InputEvent> expected;
  };
  // Control characters (CR, BS, ESC, TAB, DEL, Ctrl+a's 0x01) yield no event. A keysym of the form
  // 0x01000000 plus a code point yields that code point even with no text, so 0x01003042 gives
  // U+3042.
  const Case cases[] = {
      {"a letter", 0x006B /* k */, "k", {Press(U'k')}},
      {"Shift+a", 0x0041 /* A */, "A", {Press(U'A')}},
      {"Shift+/ on a US layout", 0x003F /* question */, "?", {Press(U'?')}},
      {"a space", 0x0020, " ", {Press(U' ')}},
      {"a Latin-1 letter", 0x00E9 /* eacute */, "\xE9", {Press(U'é')}},
      {"Return's carriage return comes from its key-down instead", 0xFF0D, "\r", {}},
      {"BackSpace likewise", 0xFF08, "\b", {}},
      {"Escape likewise", 0xFF1B, "\x1B", {}},
      {"Tab is no character of the game", 0xFF09, "\t", {}},
      {"Delete", 0xFFFF, "\x7F", {}},
      {"Ctrl+a", 0x0061, "\x01", {}},
      {"the input method's toggle key makes nothing", 0xFF2A /* Zenkaku_Hankaku */, "", {}},
      {"a function key makes nothing", 0xFFC8 /* F11 */, "", {}},
      {"a Unicode keysym gives its code point", 0x01003042, "", {Press(U'あ')}},
      {"a kana keysym without text makes nothing", 0x04B6 /* kana_KA */, "", {}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty vector, so an expected {} means nothing may be appended.
    std::vector<InputEvent> out;
    AppendKeyCharacters(c.keysym, c.latin1, out);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tavrin
