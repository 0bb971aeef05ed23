#pragma once
// The game's 640 x 480 screen as plain pixels in memory, drawn by the CPU:
// fills, outlines, lines, rings and glyphs blended in a colour. No SDL here,
// so all of it is tested without a display. The Painter (painter.h) keeps it
// up to date from a frame's drawing; the WindowScaler (window_scaler.h)
// scales it onto a window.

#include <cstdint>
#include <vector>

#include "device/screen/glyph.h"

namespace tavrin {

// A pixel as 0x00RRGGBB: the layout of a 32-bit X visual.
using Pixel = std::uint32_t;

constexpr Pixel PackedPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

// Rows [first, last) of something; empty when first == last.
struct RowSpan {
  int first = 0, last = 0;
  bool empty() const { return first >= last; }
};

class Canvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Canvas();

  void Clear(Pixel colour);
  // Fills x in [left, right) and y in [top, bottom), clipped to the screen.
  void FillRect(int left, int top, int right, int bottom, Pixel colour);
  // The one-pixel outline of the same rectangle.
  void OutlineRect(int left, int top, int right, int bottom, Pixel colour);
  void Point(int x, int y, Pixel colour);
  // Both end points included.
  void Line(int x1, int y1, int x2, int y2, Pixel colour);
  // Blends `colour` through the mask with the mask's cell at (x, y).
  void Blend(int x, int y, const GlyphMask& mask, Pixel colour);
  // Every pixel whose distance from the centre rounds to the radius; radius
  // 0 is the centre alone.
  void Ring(int x, int y, int radius, Pixel colour);

  // Drawing touches only these rows until the clip is lifted.
  void ClipRows(RowSpan rows);
  void Unclip() { clip_ = RowSpan{0, kHeight}; }

  Pixel At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kWidth + x]; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * kWidth; }

 private:
  Pixel* RowOf(int y) { return pixels_.data() + static_cast<std::size_t>(y) * kWidth; }
  std::vector<Pixel> pixels_;
  RowSpan clip_{0, kHeight};
};

}  // namespace tavrin
