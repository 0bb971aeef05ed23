#pragma once
// The game's 640 x 480 screen as plain pixels in memory, drawn by the CPU,
// and its scaling onto a window. Without a GPU this is far cheaper than a
// software OpenGL: only the rows that changed since the last frame are
// scaled and sent to the X server. No SDL here, so all of it is tested
// without a display.

#include <cstdint>
#include <utility>
#include <vector>

namespace tavrin {

// A pixel as 0x00RRGGBB: the layout of a 32-bit X visual.
using Pixel = std::uint32_t;

constexpr Pixel PixelOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

// A glyph's coverage, trimmed to its ink: `left` and `top` place it within
// the glyph's cell, whose top-left corner is where the text is drawn.
struct GlyphMask {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> alpha;  // width x height, rows top to bottom
};

// Trims a cell of coverage (width x height, `pitch` bytes a row) to its ink.
GlyphMask TrimmedMask(const std::uint8_t* coverage, int width, int height, int pitch);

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

  Pixel At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kWidth + x]; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * kWidth; }

 private:
  Pixel* RowOf(int y) { return pixels_.data() + static_cast<std::size_t>(y) * kWidth; }
  std::vector<Pixel> pixels_;
};

// Where the screen lies in a window: as large as fits at 4:3, centred.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};
Placement PlaceScreen(int windowWidth, int windowHeight);

// Rows [first, last) of something; empty when first == last.
struct RowSpan {
  int first = 0, last = 0;
  bool empty() const { return first >= last; }
};

// Remembers the screen as last shown and tells which rows differ now.
class ChangeTracker {
 public:
  ChangeTracker();
  // The rows that differ from the last call's screen (all of them the first
  // time and after Forget), and remembers this one.
  RowSpan Take(const Canvas& canvas);
  void Forget() { known_ = false; }

 private:
  std::vector<Pixel> shown_;
  bool known_ = false;
};

// Scales screen rows into a window-sized buffer of 32-bit pixels, nearest
// neighbour, the way the 640 x 480 mode filled the monitor.
class WindowScaler {
 public:
  // For a window of this size; clears nothing.
  void Fit(int windowWidth, int windowHeight);
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  const Placement& Where() const { return place_; }
  // Blackens the window outside the screen.
  void ClearBars(Pixel* window, int pitchPixels) const;
  // Writes the window rows that show screen rows `rows`, returns them.
  RowSpan Scale(const Canvas& canvas, RowSpan rows, Pixel* window, int pitchPixels) const;

 private:
  int windowWidth_ = 0, windowHeight_ = 0;
  Placement place_;
  std::vector<int> sourceColumn_;  // for each column of the placement
};

}  // namespace tavrin
