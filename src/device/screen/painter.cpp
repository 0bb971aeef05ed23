/*
 * Records each frame's drawing as ops, with text glyphs appended to one shared array that each
 * text op indexes by first and count. Finish compares the list with the last frame's: differing
 * ops mark the rows they can touch in both frames, and each joined run of dirty rows is blackened
 * and redrawn, under a row clip, from every new op overlapping it. Picture draws ops as they come
 * instead, which makes Finish redraw the whole screen. A frame is Clear, then drawing calls, then
 * one Finish.
 */
#include "device/screen/painter.h"

#include <algorithm>

namespace tavrin {

namespace {

// The long arguments let sums like y + radius + 1 pass the int range unwrapped; rows -5 to 3 give
// {0, 3}, and a range wholly off the screen gives an empty span.
RowSpan OnScreen(long first, long last) {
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

Painter::Painter() : dirty_(Canvas::kHeight, 0) {}

void Painter::Add(const Op& op) {
  if (op.rows.empty()) return;  // wholly above or below the screen: draws nothing
  current_.ops.push_back(op);
}

void Painter::Clear() {
  // What came before a clear cannot show.
  current_.Reset();
  current_.cleared = true;
  current_.ops.push_back(Op{.kind = Kind::Clear, .rows = RowSpan{0, Canvas::kHeight}});
  // Nothing of this frame is on the canvas yet, so Picture starts again from the clear.
  realised_ = 0;
}

void Painter::Text(int x, int y, Pixel colour, std::span<const PlacedGlyph> glyphs) {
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
  if (op.count == 0) return;
  op.rows = OnScreen(top, bottom);
  Add(op);
}

void Painter::Line(int x1, int y1, int x2, int y2, Pixel colour) {
  // Both ends are included: y1 = 10 and y2 = 4 give rows {4, 11}.
  Add(Op{.kind = Kind::Line, .a = x1, .b = y1, .c = x2, .d = y2, .colour = colour,
         .rows = OnScreen(std::min(y1, y2), static_cast<long>(std::max(y1, y2)) + 1)});
}

void Painter::Box(int left, int top, int right, int bottom, Pixel fill, Pixel outline) {
  // left >= right gives empty rows and top >= bottom an empty span, so Add drops the box.
  Add(Op{.kind = Kind::Box, .a = left, .b = top, .c = right, .d = bottom, .colour = outline, .fill = fill,
         .rows = left < right ? OnScreen(top, bottom) : RowSpan{}});
}

void Painter::Ring(int x, int y, int radius, Pixel colour) {
  if (radius < 0) return;
  Add(Op{.kind = Kind::Ring, .a = x, .b = y, .c = radius, .colour = colour,
         .rows = OnScreen(static_cast<long>(y) - radius, static_cast<long>(y) + radius + 1)});
}

void Painter::Draw(const Frame& frame, const Op& op) {
  switch (op.kind) {
    case Kind::Clear:
      canvas_.Clear(0);
      break;
    case Kind::Text:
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

// a must come from the current frame and b from the previous, as each indexes its own frame's
// glyphs; glyphs match when their mask pointer and x are equal.
bool Painter::Same(const Op& a, const Op& b) const {
  if (a.kind != b.kind || a.a != b.a || a.b != b.b || a.c != b.c || a.d != b.d || a.colour != b.colour ||
      a.fill != b.fill || a.count != b.count) {
    return false;
  }
  return std::equal(current_.glyphs.begin() + a.first, current_.glyphs.begin() + a.first + a.count,
                    previous_.glyphs.begin() + b.first);
}

void Painter::MarkRows(RowSpan rows) {
  std::fill(dirty_.begin() + rows.first, dirty_.begin() + rows.last, std::uint8_t{1});
}

const Canvas& Painter::Picture() {
  // The canvas now holds part of this frame over the last, so Finish cannot redraw only the
  // changed rows.
  readBack_ = true;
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
    std::fill(dirty_.begin(), dirty_.end(), std::uint8_t{0});
    // Both frames begin with their clear; the drawing after it is compared.
    const std::size_t newCount = current_.ops.size() - 1;
    const std::size_t oldCount = previous_.ops.size() - 1;
    auto newOp = [&](std::size_t i) -> const Op& { return current_.ops[1 + i]; };
    auto oldOp = [&](std::size_t i) -> const Op& { return previous_.ops[1 + i]; };
    if (newCount == oldCount) {
      // Lists of one length are compared op by op.
      for (std::size_t i = 0; i < newCount; ++i) {
        if (Same(newOp(i), oldOp(i))) continue;
        MarkRows(newOp(i).rows);
        MarkRows(oldOp(i).rows);
      }
    } else {
      // Otherwise what lies between their common beginning and common end.
      std::size_t head = 0, tail = 0;
      // The common head and then the common tail are skipped, bounded so they never overlap; with
      // 5 old ops and 6 new, one inserted at index 2, head is 2 and tail 3, so only new op 2 is
      // marked.
      const std::size_t shorter = std::min(newCount, oldCount);
      while (head < shorter && Same(newOp(head), oldOp(head))) ++head;
      while (tail < shorter - head && Same(newOp(newCount - 1 - tail), oldOp(oldCount - 1 - tail))) ++tail;
      for (std::size_t i = head; i < newCount - tail; ++i) MarkRows(newOp(i).rows);
      for (std::size_t i = head; i < oldCount - tail; ++i) MarkRows(oldOp(i).rows);
    }
    for (int y = 0; y < Canvas::kHeight; ++y) {
      if (!dirty_[y]) continue;
      // Dirty rows 10 and 15 join as {10, 16} since 15 - 11 < 8; rows 10 and 19 stay apart.
      if (!spans_.empty() && y - spans_.back().last < kJoinGap) {
        spans_.back().last = y + 1;
      } else {
        spans_.push_back(RowSpan{y, y + 1});
      }
    }
    for (const RowSpan& span : spans_) {
      canvas_.ClipRows(span);
      // Black reproduces the clear, which Draw makes with colour 0.
      canvas_.FillRect(0, span.first, Canvas::kWidth, span.last, 0);
      for (std::size_t i = 0; i < newCount; ++i) {
        const Op& op = newOp(i);
        if (op.rows.first < span.last && span.first < op.rows.last) Draw(current_, op);
      }
    }
    canvas_.Unclip();
  }
  // A frame without a clear cannot serve as the base of the next comparison.
  previousKnown_ = current_.cleared;
  std::swap(previous_, current_);
  current_.Reset();
  realised_ = 0;
  readBack_ = false;
  return spans_;
}

}  // namespace tavrin
