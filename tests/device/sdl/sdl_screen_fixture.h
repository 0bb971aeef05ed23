#pragma once
// SdlDevice's screen on SDL's dummy video driver, ready to draw on, and the
// back buffer read back: shared by the tests of the window, the presentation
// and the text.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "device/sdl/sdl_backend.h"

namespace tavrin::test {

inline constexpr Rgb kBlack{0, 0, 0};

inline constexpr Rgb kWhite{255, 255, 255};

inline constexpr Rgb kRed{255, 0, 0};

inline constexpr Rgb kBlue{0, 0, 255};

inline constexpr Rgb kYellow{255, 255, 0};

// A region of the back buffer read back in one go.
class Region {
 public:
  Region(SdlDevice& dev, int x, int y, int w, int h) : x_(x), y_(y), w_(w), h_(h), pixels_(w * h) {
    for (int yy = 0; yy < h; ++yy) {
      for (int xx = 0; xx < w; ++xx) pixels_[yy * w + xx] = dev.Screen().At(x + xx, y + yy);
    }
  }
  Rgb At(int x, int y) const {
    const Uint32 p = pixels_[(y - y_) * w_ + (x - x_)];
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
  }
  bool Ink(int x, int y) const { return At(x, y) != kBlack; }

  // Bounding box of every non-black pixel, in screen coordinates.
  struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
  };
  Box InkBox(int fromX, int toX) const {  // columns fromX..toX-1
    Box box;
    for (int y = y_; y < y_ + h_; ++y) {
      for (int x = fromX; x < toX; ++x) {
        if (!Ink(x, y)) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  Box InkBox() const { return InkBox(x_, x_ + w_); }

 private:
  int x_, y_, w_, h_;
  std::vector<Uint32> pixels_;
};

class SdlScreen : public testing::Test {
 protected:
  void SetUp() override {
    dev.ShowWindow();
    dev.TakeOverDisplay();
    dev.OpenScreen();
    dev.ClearBackBuffer();
  }
  SdlDevice dev;
};

}  // namespace tavrin::test
