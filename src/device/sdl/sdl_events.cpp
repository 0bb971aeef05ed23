// The SDL2 backend's events: SDL's events made the game's, the key source
// (text input through the input method, or the raw X keys) and the input
// method's box by the name field.

#include "device/sdl/sdl_events.h"

#include "device/sdl/sdl_backend.h"
#include "device/sdl/x11_raw_keys.h"
#include "device/utf8.h"

namespace tavrin {

namespace {

void AppendCodePoints(const char* utf8, std::vector<InputEvent>& out) {
  for (char32_t c : FromUtf8(utf8)) out.push_back({InputEvent::Kind::KeyPress, c});
}

}  // namespace

WindowRequest TranslateEvent(const SDL_Event& event, KeySource source, std::vector<InputEvent>& out) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
      // The display switch: Alt+Enter is never Enter to the game.
      if (key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0)) {
        return event.key.repeat ? WindowRequest::None : WindowRequest::ToggleFullScreen;
      }
      if (enter) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyEnter)});
        out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharEnter)});
      } else if (key == SDLK_ESCAPE) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyEscape)});
        out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharEscape)});
      } else if (key == SDLK_BACKSPACE) {
        out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharBackspace)});
      } else if (key == SDLK_UP) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyUp)});
      } else if (key == SDLK_DOWN) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyDown)});
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (source == KeySource::TextInput) AppendCodePoints(event.text.text, out);
      break;
    case SDL_SYSWMEVENT:
      if (source == KeySource::RawKeys && event.syswm.msg) AppendRawKeyCharacters(*event.syswm.msg, out);
      break;
    case SDL_QUIT:
      out.push_back({Kind::Close, 0});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back({Kind::Close, 0});
      break;
    default:
      break;
  }
  return WindowRequest::None;
}

bool SdlDevice::PollEvent(InputEvent& event) {
  while (true) {
    while (nextPending_ < pending_.size()) {
      event = pending_[nextPending_++];
      if (event.kind != InputEvent::Kind::Close) return true;
      // A window close arrives as both a close request and a quit: one is enough.
      if (!closeDelivered_) {
        closeDelivered_ = true;
        return true;
      }
    }
    pending_.clear();  // keeps its capacity: no allocation in a steady frame
    nextPending_ = 0;
    SDL_Event sdlEvent;
    if (!SDL_PollEvent(&sdlEvent)) return false;
    if (sdlEvent.type == SDL_WINDOWEVENT) {
      switch (sdlEvent.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          repaint_ = true;  // the X server keeps no copy of the window's picture
          PlaceCandidateWindow();
          break;
        default:
          break;
      }
    }
    if (TranslateEvent(sdlEvent, keySource_, pending_) == WindowRequest::ToggleFullScreen) ToggleFullScreen();
  }
}

void SdlDevice::SetNameInput(bool on, int x1, int y1, int x2, int y2) {
  nameInput_ = on;
  nameField_ = SDL_Rect{x1, y1, x2 - x1, y2 - y1};
  ApplyKeySource();
}

// Text input, and with it the input method, is on only where the keys must
// go through it: in name entry, or where no raw key events come.
void SdlDevice::ApplyKeySource() {
  if (!videoStarted_) return;
  keySource_ = nameInput_ || !rawKeys_ ? KeySource::TextInput : KeySource::RawKeys;
  if (keySource_ == KeySource::TextInput) {
    SDL_StartTextInput();
    if (nameInput_) PlaceCandidateWindow();
  } else {
    SDL_StopTextInput();
  }
}

void SdlDevice::PlaceCandidateWindow() {
  if (!window_ || !nameInput_) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const WindowBox box = ScreenBoxInWindow(nameField_.x, nameField_.y, nameField_.x + nameField_.w,
                                          nameField_.y + nameField_.h, width, height);
  SDL_Rect field{box.x, box.y, box.width, box.height};
  SDL_SetTextInputRect(&field);
}

}  // namespace tavrin
