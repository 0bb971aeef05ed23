#pragma once
// A glyph as the screen draws it: its coverage, trimmed to its ink, and its
// place in a text. Made by the text backend, blended by the canvas.

#include <cstdint>
#include <vector>

namespace tavrin {

// A glyph's coverage, trimmed to its ink: `left` and `top` place it within
// the glyph's cell, whose top-left corner is where the text is drawn.
struct GlyphMask {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> alpha;  // width x height, rows top to bottom
};

// Trims a cell of coverage (width x height, `pitch` bytes a row) to its ink.
GlyphMask TrimmedMask(const std::uint8_t* coverage, int width, int height, int pitch);

// A glyph of a text, at its pen position.
struct PlacedGlyph {
  const GlyphMask* mask = nullptr;  // owned by the glyph cache
  int x = 0;
  bool operator==(const PlacedGlyph&) const = default;
};

}  // namespace tavrin
