/*
 * Fits the 640 x 480 screen into a window at 4:3 and maps screen coordinates to the window pixels
 * showing them. Fit stores the placement and, per placement column, the screen column it shows;
 * Scale and ClearBars read both, so Fit must come first and again after a resize. Each changed
 * screen row is scaled once through that table and its repeats copied, with an AVX2 gather chosen
 * at start-up where the CPU has it.
 */
#include "device/screen/window_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TAVRIN_GATHER 1
#endif

namespace tavrin {

Placement PlaceScreen(int windowWidth, int windowHeight) {
  Placement place;
  if (windowWidth <= 0 || windowHeight <= 0) return place;
  const long wide = static_cast<long>(windowWidth) * Canvas::kHeight;
  const long tall = static_cast<long>(windowHeight) * Canvas::kWidth;
  // Products in long compare the aspect ratios without dividing: a 1920 x 1080 window gives 921600
  // > 691200, so the screen is 1440 x 1080 at x 240.
  if (wide > tall) {  // wider than 4:3: bars left and right
    place.height = windowHeight;
    place.width = static_cast<int>(tall / Canvas::kHeight);
  } else {
    place.width = windowWidth;
    place.height = static_cast<int>(wide / Canvas::kWidth);
  }
  place.x = (windowWidth - place.width) / 2;
  place.y = (windowHeight - place.height) / 2;
  return place;
}

namespace {

// ceil(a / b) for b > 0, a of either sign.
long CeilDiv(long a, long b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

}  // namespace

// Window column X of the placement shows screen column X * 640 / width, so
// screen column c shows from window column ceil(c * width / 640) on; rows
// likewise.
int Placement::WindowColumn(int screenX) const {
  // With width 1440, screen column 1 starts at 240 + ceil(1440 / 640) = 243, as Fit's table
  // agrees: 3 * 640 / 1440 = 1.
  return x + static_cast<int>(CeilDiv(static_cast<long>(screenX) * width, Canvas::kWidth));
}

int Placement::WindowRow(int screenY) const {
  return y + static_cast<int>(CeilDiv(static_cast<long>(screenY) * height, Canvas::kHeight));
}

WindowBox ScreenBoxInWindow(int x1, int y1, int x2, int y2, int windowWidth, int windowHeight) {
  const Placement place = PlaceScreen(windowWidth, windowHeight);
  const int left = place.WindowColumn(x1), top = place.WindowRow(y1);
  // Right and bottom are exclusive: width and height are the distances to the first window column
  // and row past the box.
  return WindowBox{left, top, place.WindowColumn(x2) - left, place.WindowRow(y2) - top};
}

namespace {

void ScaleRowPlain(const Pixel* from, const int* columns, int width, Pixel* to) {
  for (int x = 0; x < width; ++x) to[x] = from[columns[x]];
}

#ifdef TAVRIN_GATHER
// Eight pixels a step with AVX2's gather: a pixel at a time, a full-screen
// frame scaled to a 1024 x 768 window costs 2.2 million instructions.
__attribute__((target("avx2"))) void ScaleRowGather(const Pixel* from, const int* columns, int width,
                                                    Pixel* to) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
    const __m256i pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(from), index, 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), pixels);
  }
  // The last width % 8 columns go through the plain loop.
  ScaleRowPlain(from, columns + x, width - x, to + x);
}
#endif

using ScaleRowFunction = void (*)(const Pixel*, const int*, int, Pixel*);

ScaleRowFunction PickScaleRow() {
#ifdef TAVRIN_GATHER
  // Decided once at static initialisation by a run-time CPU check, so the AVX2 path runs only on
  // processors reporting it.
  if (__builtin_cpu_supports("avx2")) return ScaleRowGather;
#endif
  return ScaleRowPlain;
}

const ScaleRowFunction kScaleRow = PickScaleRow();

}  // namespace

void WindowScaler::Fit(int windowWidth, int windowHeight) {
  windowWidth_ = std::max(windowWidth, 0);
  windowHeight_ = std::max(windowHeight, 0);
  place_ = PlaceScreen(windowWidth_, windowHeight_);
  sourceColumn_.resize(static_cast<std::size_t>(place_.width));
  for (int x = 0; x < place_.width; ++x) {
    // Floor division keeps every entry below 640, since x < width.
    sourceColumn_[x] = static_cast<int>(static_cast<long>(x) * Canvas::kWidth / place_.width);
  }
}

void WindowScaler::ClearBars(Pixel* window, int pitchPixels) const {
  for (int y = 0; y < windowHeight_; ++y) {
    Pixel* row = window + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    if (y < place_.y || y >= place_.y + place_.height) {
      std::fill(row, row + windowWidth_, Pixel{0});
      continue;
    }
    std::fill(row, row + place_.x, Pixel{0});
    std::fill(row + place_.x + place_.width, row + windowWidth_, Pixel{0});
  }
}

RowSpan WindowScaler::Scale(const Canvas& canvas, RowSpan rows, Pixel* window, int pitchPixels) const {
  if (rows.empty() || place_.height == 0) return {};
  const RowSpan out{place_.WindowRow(rows.first), place_.WindowRow(rows.last)};
  int lastSource = -1;
  const Pixel* lastRow = nullptr;
  for (int y = out.first; y < out.last; ++y) {
    // Floor division undoes WindowRow's ceiling, giving the screen row each window row shows; at
    // height 1080, window rows 0 to 2 all show screen row 0.
    const int source = static_cast<int>(static_cast<long>(y - place_.y) * Canvas::kHeight / place_.height);
    Pixel* target = window + static_cast<std::ptrdiff_t>(y) * pitchPixels + place_.x;
    // A repeated source row is copied from the window row just written rather than scaled again.
    if (source == lastSource) {
      std::memcpy(target, lastRow, sizeof(Pixel) * place_.width);
      continue;
    }
    const Pixel* from = canvas.Row(source);
    kScaleRow(from, sourceColumn_.data(), place_.width, target);
    lastSource = source;
    lastRow = target;
  }
  return out;
}

}  // namespace tavrin
