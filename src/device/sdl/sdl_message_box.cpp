// The box's window and its event loop. What it looks like is worked out and
// drawn without SDL (message_box_layout, message_box_picture); this part only
// opens the window, shows the picture and reads the keys and the mouse.

#include "device/sdl/sdl_message_box.h"

#include <algorithm>
#include <cstring>

#include "device/device.h"
#include "device/dialog/message_box_layout.h"
#include "device/dialog/message_box_picture.h"
#include "device/sdl/sdl_error.h"
#include "device/sdl/x11_window_manager.h"
#include "device/utf8.h"

namespace tavrin {

namespace {

// The display for the box alone when the game has not started it (a data
// file that cannot be read fails before the game's window exists).
class DisplayForTheBox {
 public:
  DisplayForTheBox() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw DeviceFailure(SdlError("no display for a message box"));
    started_ = true;
  }
  ~DisplayForTheBox() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  DisplayForTheBox(const DisplayForTheBox&) = delete;
  DisplayForTheBox& operator=(const DisplayForTheBox&) = delete;

 private:
  bool started_ = false;
};

bool DismissingKey(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

class BoxWindow {
 public:
  BoxWindow(SDL_Window* over, const std::string& caption, const std::string& message, GlyphCache& glyphs);
  ~BoxWindow();
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;

  // Shows the box and waits until it is closed.
  void Run();
  bool Managed() const { return managed_; }
  // The program was asked to quit (a signal) while the box was up.
  bool QuitAsked() const { return quitAsked_; }

 private:
  void Place();
  void Present();
  // Handles one event; true once the box is closed.
  bool Handle(const SDL_Event& event);
  bool OnButton(int x, int y) const { return layout_.button.Contains(x, y); }
  void Press(bool pressed);

  SDL_Window* over_;
  GlyphCache& glyphs_;
  SDL_Window* window_ = nullptr;
  Uint32 windowId_ = 0;
  bool managed_ = true;  // a window manager decorates and focuses windows
  MessageBoxLayout layout_;
  Canvas canvas_;
  bool pressed_ = false;
  SDL_Scancode heldKey_ = SDL_SCANCODE_UNKNOWN;  // the key that will close the box when let go
  bool mouseHeld_ = false;                       // the left button went down on OK
  bool quitAsked_ = false;
};

BoxWindow::BoxWindow(SDL_Window* over, const std::string& caption, const std::string& message, GlyphCache& glyphs)
    : over_(over), glyphs_(glyphs) {
  const std::u32string captionText = FromUtf8(caption);
  const std::u32string messageText = FromUtf8(message);
  const AdvanceOf advance = [this](char32_t c) { return glyphs_.Advance(kMessageBoxFontPoints, c); };
  advance(U'O');  // a missing font fails here, before any window opens

  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                             SDL_WINDOW_HIDDEN);
  if (!window_) throw DeviceFailure(SdlError("cannot create a message box window"));
  windowId_ = SDL_GetWindowID(window_);
  managed_ = WindowManagerRunning(window_);
  layout_ = LayOutMessageBox(captionText, messageText, !managed_, advance);
  if (over_) SDL_SetWindowModalFor(window_, over_);
  MarkModalDialog(window_);
  Place();
}

BoxWindow::~BoxWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

void BoxWindow::Place() {
  SDL_SetWindowSize(window_, layout_.width, layout_.height);
  // Centred over the game window, or over the screen before there is one,
  // and kept on the screen.
  SDL_Rect screen{0, 0, layout_.width, layout_.height};
  const int display = over_ ? std::max(0, SDL_GetWindowDisplayIndex(over_)) : 0;
  SDL_GetDisplayBounds(display, &screen);
  SDL_Rect around = screen;
  if (over_) {
    SDL_GetWindowPosition(over_, &around.x, &around.y);
    SDL_GetWindowSize(over_, &around.w, &around.h);
  }
  int x = around.x + (around.w - layout_.width) / 2;
  int y = around.y + (around.h - layout_.height) / 2;
  x = std::max(screen.x, std::min(x, screen.x + screen.w - layout_.width));
  y = std::max(screen.y, std::min(y, screen.y + screen.h - layout_.height));
  SDL_SetWindowPosition(window_, x, y);
}

void BoxWindow::Present() {
  DrawMessageBox(canvas_, layout_, pressed_, [this](int x, std::u32string_view text, std::vector<PlacedGlyph>& out) {
    glyphs_.Shape(kMessageBoxFontPoints, x, text, out);
  });
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) throw DeviceFailure(SdlError("cannot draw a message box"));
  // A window manager may have made the window larger than asked.
  if (surface->w > layout_.width || surface->h > layout_.height) {
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, (kMessageBoxBackground >> 16) & 0xFF, (kMessageBoxBackground >> 8) & 0xFF,
                            kMessageBoxBackground & 0xFF));
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) throw DeviceFailure(SdlError("cannot draw a message box"));
  SDL_ConvertPixels(std::min(surface->w, layout_.width), std::min(surface->h, layout_.height),
                    SDL_PIXELFORMAT_RGB888, canvas_.Row(0), Canvas::kWidth * static_cast<int>(sizeof(Pixel)),
                    surface->format->format, surface->pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (SDL_UpdateWindowSurface(window_) != 0) throw DeviceFailure(SdlError("cannot show a message box"));
}

void BoxWindow::Press(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  Present();
}

void BoxWindow::Run() {
  // The picture goes to the window surface: SDL would otherwise put an
  // OpenGL texture behind it, as it would behind the game's screen.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Keys typed ahead for the game do not close a box not yet seen.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  // With nobody to give the box the focus, it takes it itself.
  if (!managed_) SDL_SetWindowInputFocus(window_);
  Present();
  SDL_Event event;
  while (true) {
    if (!SDL_WaitEvent(&event)) throw DeviceFailure(SdlError("cannot read events for a message box"));
    if (Handle(event)) break;
  }
}

bool BoxWindow::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quitAsked_ = true;
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != windowId_) return false;  // the game waits behind the box
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Present();
          return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The key held to close the box will be let go elsewhere.
          return heldKey_ != SDL_SCANCODE_UNKNOWN;
        default:
          return false;
      }
    // Keys count whichever of the program's windows has the focus: the box is
    // modal, and with no window manager the focus may still be on the game.
    // A key already held when the box came up only repeats: not a press.
    case SDL_KEYDOWN:
      if (event.key.repeat || !DismissingKey(event.key.keysym.sym) || heldKey_ != SDL_SCANCODE_UNKNOWN) return false;
      // The box closes when the key is let go, so that neither the key's
      // repeats nor its release reach the game.
      heldKey_ = event.key.keysym.scancode;
      Press(true);
      return false;
    case SDL_KEYUP:
      return heldKey_ != SDL_SCANCODE_UNKNOWN && event.key.keysym.scancode == heldKey_;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.windowID == windowId_ && event.button.button == SDL_BUTTON_LEFT &&
          OnButton(event.button.x, event.button.y)) {
        mouseHeld_ = true;
        Press(true);
      }
      return false;
    case SDL_MOUSEMOTION:
      // As buttons do: held down while the pointer stays on it.
      if (mouseHeld_ && heldKey_ == SDL_SCANCODE_UNKNOWN) {
        Press(event.motion.windowID == windowId_ && OnButton(event.motion.x, event.motion.y));
      }
      return false;
    case SDL_MOUSEBUTTONUP:
      if (!mouseHeld_ || event.button.button != SDL_BUTTON_LEFT) return false;
      mouseHeld_ = false;
      if (event.button.windowID == windowId_ && OnButton(event.button.x, event.button.y)) return true;
      if (heldKey_ == SDL_SCANCODE_UNKNOWN) Press(false);
      return false;
    default:
      return false;  // everything else, the game's raw keys among them, is the box's
  }
}

// The program's pointer and text input as the game left them, for the time
// the box is up: the pointer shown, and no input method taking the keys.
class ModalState {
 public:
  ModalState() : cursor_(SDL_ShowCursor(SDL_QUERY)), textInput_(SDL_IsTextInputActive()) {
    SDL_StopTextInput();
    SDL_ShowCursor(SDL_ENABLE);
  }
  ~ModalState() {
    SDL_ShowCursor(cursor_);
    if (textInput_) SDL_StartTextInput();
  }
  ModalState(const ModalState&) = delete;
  ModalState& operator=(const ModalState&) = delete;

 private:
  int cursor_;
  bool textInput_;
};

}  // namespace

void ShowDrawnMessageBox(SDL_Window* over, const std::string& caption, const std::string& message,
                         GlyphCache& glyphs) {
  DisplayForTheBox display;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
    throw DeviceFailure(std::string("no screen to show a message box on (video driver ") +
                        (driver ? driver : "none") + ")");
  }
  bool quitAsked = false, managed = true;
  {
    BoxWindow box(over, caption, message, glyphs);
    ModalState modal;
    box.Run();
    quitAsked = box.QuitAsked();
    managed = box.Managed();
  }
  // Nothing of what closed the box is left for the game. Closing the box when
  // it was the program's only window also sent a quit: that was the box's.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  SDL_FlushEvent(SDL_QUIT);
  if (quitAsked) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  if (over) {
    SDL_RaiseWindow(over);
    if (!managed) SDL_SetWindowInputFocus(over);
  }
}

}  // namespace tavrin
