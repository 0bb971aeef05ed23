#pragma once
// The game draws its whole screen every frame, but most of it is the same as
// the frame before: a frame's drawing is kept as a list and compared with the
// last frame's, and only the rows where they differ are drawn again on the
// canvas, and sent on to the display.

#include <cstdint>
#include <span>
#include <vector>

#include "device/screen/canvas.h"
#include "device/screen/glyph.h"

namespace tavrin {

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

}  // namespace tavrin
