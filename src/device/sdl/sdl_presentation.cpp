// The SDL2 backend's screen: drawing onto the back buffer (the Painter's
// canvas), presenting the rows that changed on the window, and pacing the
// frames.

#include "device/sdl/sdl_presentation.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "device/sdl/sdl_backend.h"

namespace tavrin {

namespace {

constexpr int kScreenWidth = Canvas::kWidth;
constexpr int kScreenHeight = Canvas::kHeight;
// Behind by more than this many frames, the pacing starts afresh rather than
// letting the game race to catch up.
constexpr int kCatchUpFrames = 1;

Pixel Packed(Rgb colour) { return PackedPixel(colour.r, colour.g, colour.b); }

}  // namespace

bool Is32BitXrgb(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
         format->Bmask == 0x000000FFu && format->Amask == 0;
}

void SdlDevice::RequireBackBuffer(const char* operation) const {
  if (!screenOpen_) throw DeviceFailure(std::string(operation) + " before the screen is open");
}

void SdlDevice::ClearBackBuffer() {
  RequireBackBuffer("clear");
  painter_.Clear();
}

void SdlDevice::SetFontSize(int points) { fontSize_ = points; }

void SdlDevice::DrawText(int x, int y, std::u32string_view text) {
  RequireBackBuffer("text");
  glyphs_.Shape(fontSize_, x, text, shaped_);
  painter_.Text(x, y, Packed(fore_), shaped_);
}

void SdlDevice::DrawLine(int x1, int y1, int x2, int y2) {
  RequireBackBuffer("line");
  painter_.Line(x1, y1, x2, y2, Packed(fore_));
}

void SdlDevice::DrawBox(int x1, int y1, int x2, int y2) {
  RequireBackBuffer("box");
  // The box covers x1..x2-1 and y1..y2-1, so (0,0)-(640,480) is the screen.
  painter_.Box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
               Packed(fill_), Packed(fore_));
}

void SdlDevice::DrawCircle(int x, int y, int radius) {
  RequireBackBuffer("circle");
  // The ring of pixels whose distance from the centre rounds to the radius:
  // radius 1 is the eight pixels around the centre.
  painter_.Ring(x, y, radius, Packed(fore_));
}

Rgb SdlDevice::PixelAt(int x, int y) {
  RequireBackBuffer("pixel read");
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
    throw DeviceFailure("pixel read outside the screen");
  }
  const Pixel pixel = painter_.Picture().At(x, y);
  return Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
             static_cast<std::uint8_t>(pixel)};
}

void SdlDevice::Flip() {
  RequireBackBuffer("flip");
  const std::vector<RowSpan>& changed = painter_.Finish();
  if (renderer_) PresentThroughRenderer(changed);
  else PresentOnWindowSurface(changed);
  Pace();
}

void SdlDevice::PresentThroughRenderer(const std::vector<RowSpan>& changed) {
  const Canvas& screen = painter_.Finished();
  for (const RowSpan& span : changed) {
    const SDL_Rect rows{0, span.first, kScreenWidth, span.last - span.first};
    if (SDL_UpdateTexture(screenTexture_, &rows, screen.Row(span.first),
                          kScreenWidth * static_cast<int>(sizeof(Pixel))) != 0) {
      throw DeviceFailure(SdlError("cannot flip"));
    }
  }
  // The screen goes where the window scaler would put it. Letterbox bars
  // only where the window is not 4:3; otherwise the copy covers every pixel
  // and clearing first would fill the window twice.
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
  const Placement place = PlaceScreen(width, height);
  if (place.width != width || place.height != height) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  if (SDL_RenderCopy(renderer_, screenTexture_, nullptr, &target) != 0) {
    throw DeviceFailure(SdlError("cannot flip"));
  }
  SDL_RenderPresent(renderer_);
  lastPresented_ = RowSpan{0, height};
}

void SdlDevice::PresentOnWindowSurface(const std::vector<RowSpan>& changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) throw DeviceFailure(SdlError("cannot flip"));
  if (surface != windowSurface_ || surface->w != scaler_.WindowWidth() || surface->h != scaler_.WindowHeight()) {
    windowSurface_ = surface;
    scaler_.Fit(surface->w, surface->h);
    repaint_ = true;
  }
  // Only the window rows showing changed screen rows are scaled and sent,
  // unless the window has lost its picture.
  const Canvas& screen = painter_.Finished();
  const bool direct = Is32BitXrgb(surface->format);
  if (!direct) staging_.resize(static_cast<std::size_t>(surface->w) * surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) throw DeviceFailure(SdlError("cannot flip"));
  Pixel* target = direct ? static_cast<Pixel*>(surface->pixels) : staging_.data();
  const int pitch = direct ? surface->pitch / static_cast<int>(sizeof(Pixel)) : surface->w;
  updates_.clear();
  auto update = [&](RowSpan rows) {
    if (rows.empty()) return;
    updates_.push_back(SDL_Rect{0, rows.first, surface->w, rows.last - rows.first});
    if (direct) return;
    SDL_ConvertPixels(surface->w, rows.last - rows.first, SDL_PIXELFORMAT_RGB888,
                      staging_.data() + static_cast<std::size_t>(rows.first) * surface->w,
                      surface->w * static_cast<int>(sizeof(Pixel)), surface->format->format,
                      static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(rows.first) * surface->pitch,
                      surface->pitch);
  };
  if (repaint_) {
    scaler_.ClearBars(target, pitch);
    scaler_.Scale(screen, RowSpan{0, kScreenHeight}, target, pitch);
    update(RowSpan{0, surface->h});
  } else {
    for (const RowSpan& span : changed) update(scaler_.Scale(screen, span, target, pitch));
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  lastPresented_ = updates_.empty() ? RowSpan{}
                                    : RowSpan{updates_.front().y, updates_.back().y + updates_.back().h};
  repaint_ = false;
  if (updates_.empty()) return;
  // A window resized under us refuses the update; the next flip paints it whole.
  if (SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size())) != 0) {
    repaint_ = true;
  }
}

void SdlDevice::Pace() {
  // A deadline that advances 1/60 s per frame: sleeps off what the
  // presentation did not wait (Xvfb, dummy drivers), keeps 60 frames a second
  // on average, and starts afresh after a stall instead of racing.
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (nextFrame_ == 0 || now > nextFrame_ + kCatchUpFrames * framePeriod_) {
    nextFrame_ = now + framePeriod_;
    return;
  }
  if (now < nextFrame_) {
    const double seconds = static_cast<double>(nextFrame_ - now) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  nextFrame_ += framePeriod_;
}

}  // namespace tavrin
