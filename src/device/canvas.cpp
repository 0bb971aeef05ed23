#include "device/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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

GlyphMask TrimmedMask(const std::uint8_t* coverage, int width, int height, int pitch) {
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

void Canvas::Clear(Pixel colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Canvas::FillRect(int left, int top, int right, int bottom, Pixel colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kWidth);
  bottom = std::min(bottom, kHeight);
  if (left >= right || top >= bottom) return;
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
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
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
  const int fromY = std::max(0, -top), toY = std::min(mask.height, kHeight - top);
  for (int my = fromY; my < toY; ++my) {
    const std::uint8_t* alpha = mask.alpha.data() + static_cast<std::size_t>(my) * mask.width;
    Pixel* row = RowOf(top + my) + left;
    for (int mx = fromX; mx < toX; ++mx) {
      const unsigned a = alpha[mx];
      if (a == 0) continue;
      row[mx] = a == 255 ? colour : BlendPixel(colour, row[mx], a);
    }
  }
}

Placement PlaceScreen(int windowWidth, int windowHeight) {
  Placement place;
  if (windowWidth <= 0 || windowHeight <= 0) return place;
  const long wide = static_cast<long>(windowWidth) * Canvas::kHeight;
  const long tall = static_cast<long>(windowHeight) * Canvas::kWidth;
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

ChangeTracker::ChangeTracker() : shown_(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight) {}

RowSpan ChangeTracker::Take(const Canvas& canvas) {
  constexpr std::size_t kRowBytes = Canvas::kWidth * sizeof(Pixel);
  auto shownRow = [&](int y) { return shown_.data() + static_cast<std::size_t>(y) * Canvas::kWidth; };
  RowSpan span{0, Canvas::kHeight};
  if (known_) {
    while (span.first < span.last && std::memcmp(shownRow(span.first), canvas.Row(span.first), kRowBytes) == 0) {
      ++span.first;
    }
    while (span.last > span.first && std::memcmp(shownRow(span.last - 1), canvas.Row(span.last - 1), kRowBytes) == 0) {
      --span.last;
    }
  }
  if (!span.empty()) {
    std::memcpy(shownRow(span.first), canvas.Row(span.first), kRowBytes * (span.last - span.first));
  }
  known_ = true;
  return span;
}

void WindowScaler::Fit(int windowWidth, int windowHeight) {
  windowWidth_ = std::max(windowWidth, 0);
  windowHeight_ = std::max(windowHeight, 0);
  place_ = PlaceScreen(windowWidth_, windowHeight_);
  sourceColumn_.resize(static_cast<std::size_t>(place_.width));
  for (int x = 0; x < place_.width; ++x) {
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
  // Window row Y shows screen row Y * 480 / height, so screen row r covers
  // window rows from ceil(r * height / 480) up to ceil((r + 1) * height / 480).
  auto firstWindowRow = [&](int screenRow) {
    return static_cast<int>((static_cast<long>(screenRow) * place_.height + Canvas::kHeight - 1) /
                            Canvas::kHeight);
  };
  const RowSpan out{place_.y + firstWindowRow(rows.first), place_.y + firstWindowRow(rows.last)};
  int lastSource = -1;
  const Pixel* lastRow = nullptr;
  for (int y = out.first; y < out.last; ++y) {
    const int source = static_cast<int>(static_cast<long>(y - place_.y) * Canvas::kHeight / place_.height);
    Pixel* target = window + static_cast<std::ptrdiff_t>(y) * pitchPixels + place_.x;
    if (source == lastSource) {
      std::memcpy(target, lastRow, sizeof(Pixel) * place_.width);
      continue;
    }
    const Pixel* from = canvas.Row(source);
    for (int x = 0; x < place_.width; ++x) target[x] = from[sourceColumn_[x]];
    lastSource = source;
    lastRow = target;
  }
  return out;
}

}  // namespace tavrin
