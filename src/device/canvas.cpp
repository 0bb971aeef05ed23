/*
 * Draws the game's fixed-size screen into a pixel buffer and records each frame's drawing as a
 * list of ops, so that only rows differing from the last frame are repainted. It then scales the
 * picture into a letterboxed window. Canvas holds the pixels and a row clip that its drawing calls
 * respect. Painter collects ops between Clear and Finish, compares them with the previous frame's
 * list and redraws only the dirty row spans. WindowScaler then copies those spans,
 * nearest-neighbour, into the window. Picture forces pending ops onto the canvas at once and makes
 * Finish treat the whole screen as changed.
 */
#include "device/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Set only on x86-64 with GCC-style builtins; whether AVX2 is actually used is still decided at
// run time by PickScaleRow.
#define TAVRIN_GATHER 1
#endif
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
  // Red and blue sit 16 bits apart, so each lane's sum, at most 255 * 255, stays inside its own 16
  // bits while both are multiplied at once.
  const unsigned rest = 255 - a;
  auto divide = [](std::uint32_t lanes) {
    // Adding 128 and then the high byte before shifting by 8 divides by 255 with rounding: 255 *
    // 128 = 32640 becomes 32768, then 32896, and shifts to 128.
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
  // Per box edge, p gives the direction of travel and q the distance inside that edge; t = q / p
  // is where the line crosses it.
  const double q[4] = {x1 - lo, hi - x1, y1 - lo, hi - y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: either wholly outside it or never crossing it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // Entering edges raise the start fraction t0, and leaving edges lower the end fraction t1.
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The start is saved because x1 and y1 are overwritten before the end point is computed from
  // them.
  const double sx = x1, sy = y1;
  x1 = sx + t0 * dx;
  y1 = sy + t0 * dy;
  x2 = sx + t1 * dx;
  y2 = sy + t1 * dy;
  return true;
}

}  // namespace

GlyphMask TrimmedMask(const std::uint8_t* coverage, int width, int height, int pitch) {
  // left and top start past the far side, and right and bottom start before zero, so the first
  // nonzero byte sets the whole box.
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

Canvas::Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

void Canvas::Clear(Pixel colour) { FillRect(0, 0, kWidth, kHeight, colour); }

void Canvas::ClipRows(RowSpan rows) {
  // Both ends are clamped to the screen's rows; FillRect, Point, Blend and Ring then draw only
  // rows from first up to but not including last.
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
  // An empty rectangle draws nothing; otherwise the four one-pixel edges are filled, each clipped
  // by FillRect.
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
  // Both ends lie past the same edge, so the segment cannot touch the screen.
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kWidth && x2 >= kWidth) ||
      (y1 >= kHeight && y2 >= kHeight)) {
    return;
  }
  // Example: a line from (0,0) to (100000,10) is cut where it leaves x = 8192, then rounded back
  // to whole pixels.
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
  // error tracks the distance from the ideal line; stepping x adds dy (negative) and stepping y
  // adds dx, so a diagonal move steps both in one pass.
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
  // Mask pixels that land left or right of the screen, or outside the row clip, are skipped by
  // narrowing the loops rather than tested per pixel.
  const int fromX = std::max(0, -left), toX = std::min(mask.width, kWidth - left);
  const int fromY = std::max(0, clip_.first - top), toY = std::min(mask.height, clip_.last - top);
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i ink = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
  // Four pixels of 16-bit channels: c * a + d * (255 - a), divided by 255 and rounded.
  auto blend = [&](__m128i under, __m128i a) {
    // Each 16-bit lane holds at most 255 * 255 plus the rounding terms, below 65536, so the
    // wrapping adds and logical shifts give the same result as BlendPixel.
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
      // Each alpha byte is widened to cover its pixel's four channels; the low and high halves
      // then give two pixels each in 16-bit lanes.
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
      // The leftover pixels, or every pixel without SSE2, go one at a time through the scalar
      // blend.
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
  // A point is on the ring when its distance rounds to radius, r - 0.5 <= d < r + 0.5, tested on
  // 4d^2 to stay in integers; radius 1 gives the eight pixels around the centre.
  const long inner = (2L * radius - 1) * (2L * radius - 1);  // (2r-1)^2 <= 4d^2
  const long outer = (2L * radius + 1) * (2L * radius + 1);  // 4d^2 < (2r+1)^2
  // Rows outside the clip are skipped up front; Point still cuts off columns beyond the screen.
  const int fromY = std::max(-radius, clip_.first - y), toY = std::min(radius, clip_.last - 1 - y);
  for (int dy = fromY; dy <= toY; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const long d4 = 4L * (static_cast<long>(dx) * dx + static_cast<long>(dy) * dy);
      if (d4 >= inner && d4 < outer) Point(x + dx, y + dy, colour);
    }
  }
}

Placement PlaceScreen(int windowWidth, int windowHeight) {
  Placement place;
  if (windowWidth <= 0 || windowHeight <= 0) return place;
  // Comparing width * kHeight with height * kWidth compares the aspect ratios without division.
  const long wide = static_cast<long>(windowWidth) * Canvas::kHeight;
  const long tall = static_cast<long>(windowHeight) * Canvas::kWidth;
  if (wide > tall) {  // wider than 4:3: bars left and right
    place.height = windowHeight;
    // Example, a 1920 x 1080 window: 921600 > 691200, so the screen is placed at 1440 x 1080, with
    // x = 240 and y = 0.
    place.width = static_cast<int>(tall / Canvas::kHeight);
  } else {
    place.width = windowWidth;
    place.height = static_cast<int>(wide / Canvas::kWidth);
  }
  place.x = (windowWidth - place.width) / 2;
  place.y = (windowHeight - place.height) / 2;
  return place;
}

// ---- Scaling ------------------------------------------------------------------

namespace {

void ScaleRowPlain(const Pixel* from, const int* columns, int width, Pixel* to) {
  // columns[x] is the source column for target pixel x, as WindowScaler::Fit computes it.
  for (int x = 0; x < width; ++x) to[x] = from[columns[x]];
}

#ifdef TAVRIN_GATHER
// Eight pixels a step with AVX2's gather: a full-screen frame scaled to a
// 1024 x 768 window took 2.2 million instructions without it.
__attribute__((target("avx2"))) void ScaleRowGather(const Pixel* from, const int* columns, int width,
                                                    Pixel* to) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
    const __m256i pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(from), index, 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), pixels);
  }
  ScaleRowPlain(from, columns + x, width - x, to + x);
}
#endif

using ScaleRowFunction = void (*)(const Pixel*, const int*, int, Pixel*);

ScaleRowFunction PickScaleRow() {
#ifdef TAVRIN_GATHER
  // Checked once, when kScaleRow is initialised at start-up, so each row costs only an indirect
  // call.
  if (__builtin_cpu_supports("avx2")) return ScaleRowGather;
#endif
  return ScaleRowPlain;
}

const ScaleRowFunction kScaleRow = PickScaleRow();

}  // namespace

// ---- Painter ------------------------------------------------------------------

namespace {

RowSpan OnScreen(long first, long last) {
  // Clamps to [0, kHeight], so a span wholly above or below the screen comes out empty and Add
  // drops it.
  return RowSpan{static_cast<int>(std::clamp<long>(first, 0, Canvas::kHeight)),
                 static_cast<int>(std::clamp<long>(last, 0, Canvas::kHeight))};
}

// Runs of dirty rows closer than this are sent as one.
constexpr int kJoinGap = 8;

}  // namespace

void Painter::Frame::Reset() {
  ops.clear();  // both keep their capacity: a steady frame allocates nothing
  glyphs.clear();
  cleared = false;
}

// One flag per screen row, set by MarkRows during Finish.
Painter::Painter() : dirty_(Canvas::kHeight, 0) {}

void Painter::Add(const Op& op) {
  if (op.rows.empty()) return;  // wholly above or below the screen: draws nothing
  current_.ops.push_back(op);
}

void Painter::Clear() {
  // What came before a clear cannot show.
  current_.Reset();
  // Marks the frame as starting from black, which is what lets Finish compare it with the previous
  // one; realised_ returns to 0 so Picture replays from the clear.
  current_.cleared = true;
  current_.ops.push_back(Op{.kind = Kind::Clear, .rows = RowSpan{0, Canvas::kHeight}});
  realised_ = 0;
}

void Painter::Text(int x, int y, Pixel colour, std::span<const PlacedGlyph> glyphs) {
  // first indexes the frame's shared glyph list; the op's glyphs are appended there and counted
  // below.
  Op op{.kind = Kind::Text, .a = x, .b = y, .colour = colour,
        .first = static_cast<std::uint32_t>(current_.glyphs.size()), .rows = RowSpan{}};
  long top = Canvas::kHeight, bottom = 0;
  for (const PlacedGlyph& glyph : glyphs) {
    if (!glyph.mask || glyph.mask->alpha.empty()) continue;
    current_.glyphs.push_back(glyph);
    top = std::min(top, static_cast<long>(y) + glyph.mask->top);
    bottom = std::max(bottom, static_cast<long>(y) + glyph.mask->top + glyph.mask->height);
  }
  op.count = static_cast<std::uint32_t>(current_.glyphs.size() - op.first);
  // Text with no visible glyph records no op, so it cannot mark rows dirty.
  if (op.count == 0) return;
  op.rows = OnScreen(top, bottom);
  Add(op);
}

void Painter::Line(int x1, int y1, int x2, int y2, Pixel colour) {
  // rows covers both ends inclusively, hence the + 1 on the lower one.
  Add(Op{.kind = Kind::Line, .a = x1, .b = y1, .c = x2, .d = y2, .colour = colour,
         .rows = OnScreen(std::min(y1, y2), static_cast<long>(std::max(y1, y2)) + 1)});
}

void Painter::Box(int left, int top, int right, int bottom, Pixel fill, Pixel outline) {
  // A box of empty width gets empty rows, so Add drops it.
  Add(Op{.kind = Kind::Box, .a = left, .b = top, .c = right, .d = bottom, .colour = outline, .fill = fill,
         .rows = left < right ? OnScreen(top, bottom) : RowSpan{}});
}

void Painter::Ring(int x, int y, int radius, Pixel colour) {
  if (radius < 0) return;
  // A ring of radius r spans rows y - r through y + r.
  Add(Op{.kind = Kind::Ring, .a = x, .b = y, .c = radius, .colour = colour,
         .rows = OnScreen(static_cast<long>(y) - radius, static_cast<long>(y) + radius + 1)});
}

void Painter::Draw(const Frame& frame, const Op& op) {
  switch (op.kind) {
    case Kind::Clear:
      canvas_.Clear(0);
      break;
    case Kind::Text:
      // Each glyph keeps its own x, while every glyph of the op shares the op's y.
      for (std::uint32_t i = op.first; i < op.first + op.count; ++i) {
        canvas_.Blend(frame.glyphs[i].x, op.b, *frame.glyphs[i].mask, op.colour);
      }
      break;
    case Kind::Line:
      canvas_.Line(op.a, op.b, op.c, op.d, op.colour);
      break;
    case Kind::Box:
      canvas_.FillRect(op.a, op.b, op.c, op.d, op.fill);
      canvas_.OutlineRect(op.a, op.b, op.c, op.d, op.colour);
      break;
    case Kind::Ring:
      canvas_.Ring(op.a, op.b, op.c, op.colour);
      break;
  }
}

bool Painter::Same(const Op& a, const Op& b) const {
  // Every drawn field must match; for Text the glyphs themselves are compared too, a's from this
  // frame's list and b's from the last frame's.
  if (a.kind != b.kind || a.a != b.a || a.b != b.b || a.c != b.c || a.d != b.d || a.colour != b.colour ||
      a.fill != b.fill || a.count != b.count) {
    return false;
  }
  return std::equal(current_.glyphs.begin() + a.first, current_.glyphs.begin() + a.first + a.count,
                    previous_.glyphs.begin() + b.first);
}

void Painter::MarkRows(RowSpan rows) {
  // rows.last is exclusive and never above kHeight, since every op's rows went through OnScreen or
  // are the full-screen clear span.
  std::fill(dirty_.begin() + rows.first, dirty_.begin() + rows.last, std::uint8_t{1});
}

const Canvas& Painter::Picture() {
  readBack_ = true;
  // Draws only the ops not yet realised, so calling Picture again replays nothing twice.
  for (; realised_ < current_.ops.size(); ++realised_) Draw(current_, current_.ops[realised_]);
  return canvas_;
}

const std::vector<RowSpan>& Painter::Finish() {
  spans_.clear();
  if (readBack_ || !previousKnown_ || !current_.cleared) {
    // Drawn as it came (read back mid-frame, the first frame, or drawing
    // over the last picture without a clear): every row may have changed.
    Picture();
    spans_.push_back(RowSpan{0, Canvas::kHeight});
  } else {
    // In this branch only dirty rows are redrawn; everywhere else the canvas still holds the last
    // frame's picture.
    std::fill(dirty_.begin(), dirty_.end(), std::uint8_t{0});
    // Both frames begin with their clear; the drawing after it is compared.
    const std::size_t newCount = current_.ops.size() - 1;
    const std::size_t oldCount = previous_.ops.size() - 1;
    auto newOp = [&](std::size_t i) -> const Op& { return current_.ops[1 + i]; };
    auto oldOp = [&](std::size_t i) -> const Op& { return previous_.ops[1 + i]; };
    if (newCount == oldCount) {
      // Lists of one length are compared op by op.
      for (std::size_t i = 0; i < newCount; ++i) {
        // A changed op dirties its new rows and the rows of the op it replaced, so stale pixels
        // are erased as well.
        if (Same(newOp(i), oldOp(i))) continue;
        MarkRows(newOp(i).rows);
        MarkRows(oldOp(i).rows);
      }
    } else {
      // Otherwise what lies between their common beginning and common end.
      std::size_t head = 0, tail = 0;
      const std::size_t shorter = std::min(newCount, oldCount);
      while (head < shorter && Same(newOp(head), oldOp(head))) ++head;
      while (tail < shorter - head && Same(newOp(newCount - 1 - tail), oldOp(oldCount - 1 - tail))) ++tail;
      for (std::size_t i = head; i < newCount - tail; ++i) MarkRows(newOp(i).rows);
      for (std::size_t i = head; i < oldCount - tail; ++i) MarkRows(oldOp(i).rows);
    }
    for (int y = 0; y < Canvas::kHeight; ++y) {
      if (!dirty_[y]) continue;
      // Dirty rows fewer than kJoinGap apart share one span: rows 10 and 15 give [10, 16), while
      // rows 10 and 20 give two spans.
      if (!spans_.empty() && y - spans_.back().last < kJoinGap) {
        spans_.back().last = y + 1;
      } else {
        spans_.push_back(RowSpan{y, y + 1});
      }
    }
    for (const RowSpan& span : spans_) {
      // The clip confines both the black fill and every op drawn over it to this span, so ops
      // reaching outside it change nothing else.
      canvas_.ClipRows(span);
      canvas_.FillRect(0, span.first, Canvas::kWidth, span.last, 0);
      for (std::size_t i = 0; i < newCount; ++i) {
        const Op& op = newOp(i);
        // Every op touching the span, changed or not, is redrawn in list order, so overlaps layer
        // as they would in a full draw.
        if (op.rows.first < span.last && span.first < op.rows.last) Draw(current_, op);
      }
    }
    canvas_.Unclip();
  }
  // Only a frame that began with a clear can serve as the base of the next comparison.
  previousKnown_ = current_.cleared;
  // The swap hands this frame's buffers to previous_ and gives the old ones back for reuse after
  // Reset.
  std::swap(previous_, current_);
  current_.Reset();
  realised_ = 0;
  readBack_ = false;
  return spans_;
}

void WindowScaler::Fit(int windowWidth, int windowHeight) {
  windowWidth_ = std::max(windowWidth, 0);
  windowHeight_ = std::max(windowHeight, 0);
  place_ = PlaceScreen(windowWidth_, windowHeight_);
  sourceColumn_.resize(static_cast<std::size_t>(place_.width));
  for (int x = 0; x < place_.width; ++x) {
    // Nearest source column at or left of the pixel: at width 1440, pixel 1439 reads column 1439 *
    // 640 / 1440 = 639.
    sourceColumn_[x] = static_cast<int>(static_cast<long>(x) * Canvas::kWidth / place_.width);
  }
}

void WindowScaler::ClearBars(Pixel* window, int pitchPixels) const {
  for (int y = 0; y < windowHeight_; ++y) {
    Pixel* row = window + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    // Rows above or below the picture are black across the whole window; rows beside it have only
    // the side bars cleared.
    if (y < place_.y || y >= place_.y + place_.height) {
      std::fill(row, row + windowWidth_, Pixel{0});
      continue;
    }
    std::fill(row, row + place_.x, Pixel{0});
    std::fill(row + place_.x + place_.width, row + windowWidth_, Pixel{0});
  }
}

RowSpan WindowScaler::Scale(const Canvas& canvas, RowSpan rows, Pixel* window, int pitchPixels) const {
  // Nothing to copy when no rows changed or the window has no room for the picture.
  if (rows.empty() || place_.height == 0) return {};
  // Window row Y shows screen row Y * 480 / height, so screen row r covers
  // window rows from ceil(r * height / 480) up to ceil((r + 1) * height / 480).
  auto firstWindowRow = [&](int screenRow) {
    return static_cast<int>((static_cast<long>(screenRow) * place_.height + Canvas::kHeight - 1) /
                            Canvas::kHeight);
  };
  // Example, height 1080: screen rows [0, 1) map to window rows [0, 3), since row 1 starts at
  // ceil(1080 / 480) = 3.
  const RowSpan out{place_.y + firstWindowRow(rows.first), place_.y + firstWindowRow(rows.last)};
  int lastSource = -1;
  const Pixel* lastRow = nullptr;
  for (int y = out.first; y < out.last; ++y) {
    const int source = static_cast<int>(static_cast<long>(y - place_.y) * Canvas::kHeight / place_.height);
    Pixel* target = window + static_cast<std::ptrdiff_t>(y) * pitchPixels + place_.x;
    // Consecutive window rows that show the same screen row copy the row already scaled instead of
    // scaling it again.
    if (source == lastSource) {
      std::memcpy(target, lastRow, sizeof(Pixel) * place_.width);
      continue;
    }
    const Pixel* from = canvas.Row(source);
    kScaleRow(from, sourceColumn_.data(), place_.width, target);
    lastSource = source;
    lastRow = target;
  }
  // The window rows written, offset by the bars, for the caller to present.
  return out;
}

}  // namespace tavrin
