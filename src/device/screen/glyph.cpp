/*
 * Crops a cell of glyph coverage to the smallest box holding every nonzero byte, copying those
 * rows into a packed mask whose left and top give the box's offset in the cell.
 */
#include "device/screen/glyph.h"

#include <algorithm>
#include <cstring>

namespace tavrin {

GlyphMask TrimmedMask(const std::uint8_t* coverage, int width, int height, int pitch) {
  // Bounds start inverted so the first inked byte sets all four; right stays -1 when the cell has
  // no ink, which leaves the mask empty.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = coverage + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      if (row[x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  GlyphMask mask;
  if (right < 0) return mask;
  mask.left = left;
  mask.top = top;
  mask.width = right - left + 1;
  mask.height = bottom - top + 1;
  mask.alpha.resize(static_cast<std::size_t>(mask.width) * mask.height);
  for (int y = 0; y < mask.height; ++y) {
    std::memcpy(mask.alpha.data() + static_cast<std::size_t>(y) * mask.width,
                coverage + static_cast<std::ptrdiff_t>(top + y) * pitch + left, mask.width);
  }
  return mask;
}

}  // namespace tavrin
