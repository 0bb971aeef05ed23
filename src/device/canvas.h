#pragma once
// The game's 640 x 480 screen as plain pixels in memory, drawn by the CPU,
// and its scaling onto a window. The game draws its whole screen every
// frame, but most of it is the same as the frame before: a frame's drawing
// is kept as a list and compared with the last frame's, and only the rows
// where they differ are drawn again, scaled and sent to the display. No SDL
// here, so all of it is tested without a display.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tavrin {

// A pixel as 0x00RRGGBB: the layout of a 32-bit X visual.
using Pixel = std::uint32_t;

constexpr Pixel PackedPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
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

// A glyph of a text, at its pen position.
struct PlacedGlyph {
  const GlyphMask* mask = nullptr;  // owned by the glyph cache
  int x = 0;
  bool operator==(const PlacedGlyph&) const = default;
};

// Keeps the canvas up to date from a frame's drawing, drawing again only the
// rows where it differs from the last frame's. Rows of the screen that no
// differing drawing touches are touched by the same drawings in the same
// order in both frames, so their pixels cannot have changed.
class Painter {
 public:
  Painter();

  void Clear();
  void Text(int x, int y, Pixel colour, std::span<const PlacedGlyph> glyphs);
  void Line(int x1, int y1, int x2, int y2, Pixel colour);
  // Filled with `fill` over [left, right) x [top, bottom), outlined in `outline`.
  void Box(int left, int top, int right, int bottom, Pixel fill, Pixel outline);
  void Ring(int x, int y, int radius, Pixel colour);

  // The picture as drawn so far in this frame.
  const Canvas& Picture();
  // The picture as the last Finish left it.
  const Canvas& Finished() const { return canvas_; }
  // Ends the frame: the canvas shows all of it, and the spans are the rows
  // that differ from the last frame's picture (in order, apart).
  const std::vector<RowSpan>& Finish();
  // The next frame is drawn whole (after the canvas was lost or replaced).
  void Forget() { previousKnown_ = false; }

 private:
  enum class Kind : std::uint8_t { Clear, Text, Line, Box, Ring };
  struct Op {
    Kind kind = Kind::Clear;
    int a = 0, b = 0, c = 0, d = 0;  // text: x, y; line, box: corners; ring: x, y, radius
    Pixel colour = 0, fill = 0;
    std::uint32_t first = 0, count = 0;  // text: its glyphs
    RowSpan rows;                        // the rows it can touch
  };
  struct Frame {
    std::vector<Op> ops;
    std::vector<PlacedGlyph> glyphs;
    bool cleared = false;  // then the first op is the clear
    void Reset();
  };

  void Add(const Op& op);
  void Draw(const Frame& frame, const Op& op);
  bool Same(const Op& a, const Op& b) const;
  void MarkRows(RowSpan rows);

  Canvas canvas_;
  Frame current_, previous_;
  bool previousKnown_ = false;
  std::size_t realised_ = 0;  // ops of this frame already on the canvas
  bool readBack_ = false;     // the canvas was read mid-frame: drawn as it came
  std::vector<std::uint8_t> dirty_;
  std::vector<RowSpan> spans_;
};

// Where the screen lies in a window: as large as fits at 4:3, centred.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};
Placement PlaceScreen(int windowWidth, int windowHeight);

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
