#include "device/dialog/warning_sign.h"

#include <cstdint>

namespace tavrin {

namespace {

// Samples per pixel along each axis, for the smoothed edges.
constexpr int kSamples = 4;

struct Point {
  double x, y;
};

// Whether p lies inside the triangle abc (either winding).
bool InTriangle(Point p, Point a, Point b, Point c) {
  auto side = [](Point p1, Point p2, Point q) { return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x); };
  const double d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// The coverage of a size x size square by a shape, as a glyph mask.
template <typename Inside>
GlyphMask Coverage(int size, Inside inside) {
  GlyphMask mask;
  mask.width = size;
  mask.height = size;
  mask.alpha.resize(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          hits += inside(Point{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples}) ? 1 : 0;
        }
      }
      mask.alpha[static_cast<std::size_t>(y) * size + x] =
          static_cast<std::uint8_t>((hits * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  }
  return mask;
}

}  // namespace

void DrawWarningSign(Canvas& canvas, int left, int top, int size) {
  const double s = size;
  // The rim is the outer triangle; the body, drawn over it, lies inset.
  const Point apex{s / 2, 0.5}, baseLeft{0.5, s - 2}, baseRight{s - 0.5, s - 2};
  const double inset = s / 12;
  const Point innerApex{s / 2, 0.5 + 2.2 * inset}, innerLeft{0.5 + 1.9 * inset, s - 2 - inset},
      innerRight{s - 0.5 - 1.9 * inset, s - 2 - inset};
  const double markHalf = s / 22;  // half the stroke of the exclamation mark
  const double barTop = s * 0.34, barBottom = s * 0.66, dotTop = s * 0.72, dotBottom = dotTop + 2 * markHalf + 1;

  canvas.Blend(left, top, Coverage(size, [&](Point p) { return InTriangle(p, apex, baseLeft, baseRight); }),
               kWarningSignRim);
  canvas.Blend(left, top,
               Coverage(size, [&](Point p) { return InTriangle(p, innerApex, innerLeft, innerRight); }),
               kWarningSignBody);
  canvas.Blend(left, top, Coverage(size, [&](Point p) {
                 const bool column = p.x >= s / 2 - markHalf - 0.5 && p.x <= s / 2 + markHalf + 0.5;
                 // The bar narrows a little towards its foot.
                 const double taper = (p.y - barTop) / (barBottom - barTop) * 0.5;
                 const bool bar = p.y >= barTop && p.y <= barBottom &&
                                  p.x >= s / 2 - markHalf - 0.5 + taper && p.x <= s / 2 + markHalf + 0.5 - taper;
                 const bool dot = column && p.y >= dotTop && p.y <= dotBottom;
                 return bar || dot;
               }),
               kWarningSignMark);
}

}  // namespace tavrin
