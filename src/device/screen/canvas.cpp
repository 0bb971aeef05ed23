#include "device/screen/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavrin {

namespace {

// Lines are stepped pixel by pixel; coordinates beyond this are first cut to
// a box around the screen so a wild line cannot take billions of steps.
constexpr long kFarAway = 8192;

// c * a + d * (255 - a), divided by 255 and rounded, on the red and blue
// lanes at once and then on green.
Pixel BlendPixel(Pixel colour, Pixel under, unsigned a) {
  const unsigned rest = 255 - a;
  auto divide = [](std::uint32_t lanes) {
    lanes += 0x00800080u;
    lanes += (lanes >> 8) & 0x00FF00FFu;
    return (lanes >> 8) & 0x00FF00FFu;
  };
  const std::uint32_t redBlue = divide((colour & 0x00FF00FFu) * a + (under & 0x00FF00FFu) * rest);
  const std::uint32_t green = divide(((colour >> 8) & 0xFFu) * a + ((under >> 8) & 0xFFu) * rest);
  return redBlue | (green << 8);
}

// Cuts the segment to the box [lo, hi] on both axes (Liang and Barsky).
// False when nothing of it lies in the box.
bool CutToBox(double& x1, double& y1, double& x2, double& y2, double lo, double hi) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo, hi - x1, y1 - lo, hi - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double sx = x1, sy = y1;
  x1 = sx + t0 * dx;
  y1 = sy + t0 * dy;
  x2 = sx + t1 * dx;
  y2 = sy + t1 * dy;
  return true;
}

}  // namespace

Canvas::Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

void Canvas::Clear(Pixel colour) { FillRect(0, 0, kWidth, kHeight, colour); }

void Canvas::ClipRows(RowSpan rows) {
  clip_ = RowSpan{std::clamp(rows.first, 0, kHeight), std::clamp(rows.last, 0, kHeight)};
}

void Canvas::FillRect(int left, int top, int right, int bottom, Pixel colour) {
  left = std::max(left, 0);
  top = std::max(top, clip_.first);
  right = std::min(right, kWidth);
  bottom = std::min(bottom, clip_.last);
  if (left >= right || top >= bottom) return;
  if (colour == 0) {  // black, the usual clear: memset is several times faster
    for (int y = top; y < bottom; ++y) std::memset(RowOf(y) + left, 0, sizeof(Pixel) * (right - left));
    return;
  }
  for (int y = top; y < bottom; ++y) std::fill(RowOf(y) + left, RowOf(y) + right, colour);
}

void Canvas::OutlineRect(int left, int top, int right, int bottom, Pixel colour) {
  if (left >= right || top >= bottom) return;
  FillRect(left, top, right, top + 1, colour);
  FillRect(left, bottom - 1, right, bottom, colour);
  FillRect(left, top, left + 1, bottom, colour);
  FillRect(right - 1, top, right, bottom, colour);
}

void Canvas::Point(int x, int y, Pixel colour) {
  if (x < 0 || y < clip_.first || x >= kWidth || y >= clip_.last) return;
  RowOf(y)[x] = colour;
}

void Canvas::Line(int x1, int y1, int x2, int y2, Pixel colour) {
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kWidth && x2 >= kWidth) ||
      (y1 >= kHeight && y2 >= kHeight)) {
    return;
  }
  if (std::max({std::labs(x1), std::labs(x2), std::labs(y1), std::labs(y2)}) > kFarAway) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!CutToBox(ax, ay, bx, by, -kFarAway, kFarAway)) return;
    x1 = static_cast<int>(std::lround(ax));
    y1 = static_cast<int>(std::lround(ay));
    x2 = static_cast<int>(std::lround(bx));
    y2 = static_cast<int>(std::lround(by));
  }
  // Bresenham's stepping, one pixel per step along the longer axis.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    Point(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void Canvas::Blend(int x, int y, const GlyphMask& mask, Pixel colour) {
  const int left = x + mask.left, top = y + mask.top;
  const int fromX = std::max(0, -left), toX = std::min(mask.width, kWidth - left);
  const int fromY = std::max(0, clip_.first - top), toY = std::min(mask.height, clip_.last - top);
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i ink = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
  // Four pixels of 16-bit channels: c * a + d * (255 - a), divided by 255 and rounded.
  auto blend = [&](__m128i under, __m128i a) {
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(ink, a), _mm_mullo_epi16(under, _mm_sub_epi16(full, a)));
    sum = _mm_add_epi16(sum, half);
    sum = _mm_add_epi16(sum, _mm_srli_epi16(sum, 8));
    return _mm_srli_epi16(sum, 8);
  };
#endif
  for (int my = fromY; my < toY; ++my) {
    const std::uint8_t* alpha = mask.alpha.data() + static_cast<std::size_t>(my) * mask.width;
    Pixel* row = RowOf(top + my) + left;
    int mx = fromX;
#ifdef __SSE2__
    // Four pixels at a time: most runs of four are empty or solid.
    for (; mx + 4 <= toX; mx += 4) {
      std::uint32_t four;
      std::memcpy(&four, alpha + mx, 4);
      if (four == 0) continue;
      if (four == 0xFFFFFFFFu) {
        row[mx] = row[mx + 1] = row[mx + 2] = row[mx + 3] = colour;
        continue;
      }
      __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
      a = _mm_unpacklo_epi8(a, a);
      a = _mm_unpacklo_epi16(a, a);  // each pixel's alpha in all four of its bytes
      const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + mx));
      const __m128i low = blend(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(a, zero));
      const __m128i high = blend(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(a, zero));
      // The ink and the screen have no alpha byte, so neither has the sum.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + mx), _mm_packus_epi16(low, high));
    }
#endif
    for (; mx < toX; ++mx) {
      const unsigned a = alpha[mx];
      if (a == 0) continue;
      row[mx] = a == 255 ? colour : BlendPixel(colour, row[mx], a);
    }
  }
}

void Canvas::Ring(int x, int y, int radius, Pixel colour) {
  if (radius < 0) return;
  if (radius == 0) {
    Point(x, y, colour);
    return;
  }
  const long inner = (2L * radius - 1) * (2L * radius - 1);  // (2r-1)^2 <= 4d^2
  const long outer = (2L * radius + 1) * (2L * radius + 1);  // 4d^2 < (2r+1)^2
  const int fromY = std::max(-radius, clip_.first - y), toY = std::min(radius, clip_.last - 1 - y);
  for (int dy = fromY; dy <= toY; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const long d4 = 4L * (static_cast<long>(dx) * dx + static_cast<long>(dy) * dy);
      if (d4 >= inner && d4 < outer) Point(x + dx, y + dy, colour);
    }
  }
}

}  // namespace tavrin
