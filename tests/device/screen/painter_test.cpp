// Drawing a frame again only where it differs from the last: the rows it
// reports and the picture it leaves, against the frame drawn whole.

#include "device/screen/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tavrin {
namespace {

constexpr Pixel kRed = PackedPixel(255, 0, 0);
constexpr Pixel kBlue = PackedPixel(0, 0, 255);
constexpr Pixel kWhite = PackedPixel(255, 255, 255);

// A frame's drawing, as a list of steps, played on any painter.
struct Drawing {
  struct Step {
    char kind;  // 't'ext, 'l'ine, 'b'ox, 'r'ing
    int a, b, c, d;
    Pixel colour;
  };
  bool clear = true;
  std::vector<Step> steps;
};

class PainterTest : public testing::Test {
 protected:
  PainterTest() {
    // Three glyphs of different shapes, 8 pixels wide, 12 high.
    for (int g = 0; g < 3; ++g) {
      std::vector<std::uint8_t> cell(8 * 12, 0);
      for (int i = 0; i < 8 * 12; ++i) {
        if ((i * (g + 3)) % 7 < 3) cell[i] = static_cast<std::uint8_t>(i % 2 ? 255 : 90 + 40 * g);
      }
      masks_.push_back(TrimmedMask(cell.data(), 8, 12, 8));
    }
  }

  void Play(Painter& painter, const Drawing& drawing) const {
    if (drawing.clear) painter.Clear();
    for (const Drawing::Step& s : drawing.steps) {
      switch (s.kind) {
        case 't': {
          std::vector<PlacedGlyph> glyphs;
          for (int i = 0; i < s.c; ++i) glyphs.push_back({&masks_[(s.d + i) % 3], s.a + 8 * i});
          painter.Text(s.a, s.b, s.colour, glyphs);
          break;
        }
        case 'l': painter.Line(s.a, s.b, s.c, s.d, s.colour); break;
        case 'b': painter.Box(s.a, s.b, s.c, s.d, s.colour ^ 0xFFFFFFu, s.colour); break;
        case 'r': painter.Ring(s.a, s.b, s.c, s.colour); break;
      }
    }
  }

  // The picture the drawing makes on its own, over `under` when it does not clear.
  std::vector<Pixel> Reference(const Drawing& drawing, const std::vector<Pixel>& under) const {
    Painter fresh;
    Drawing base;
    base.clear = false;
    Play(fresh, base);
    Canvas& canvas = const_cast<Canvas&>(fresh.Picture());
    for (int y = 0; y < Canvas::kHeight; ++y) {
      for (int x = 0; x < Canvas::kWidth; ++x) canvas.Point(x, y, under[y * Canvas::kWidth + x]);
    }
    Play(fresh, drawing);
    fresh.Finish();
    return Pixels(fresh.Finished());
  }

  static std::vector<Pixel> Pixels(const Canvas& canvas) {
    std::vector<Pixel> out;
    for (int y = 0; y < Canvas::kHeight; ++y) out.insert(out.end(), canvas.Row(y), canvas.Row(y) + Canvas::kWidth);
    return out;
  }

  std::vector<GlyphMask> masks_;
};

TEST_F(PainterTest, AnUnchangedFrameChangesNoRowsAndAMovedTextOnlyItsOwn) {
  Painter painter;
  Drawing frame;
  frame.steps = {{'t', 100, 50, 5, 0, kWhite}, {'t', 700, 220, 10, 1, kRed}, {'b', 10, 400, 200, 420, kBlue}};
  Play(painter, frame);
  std::vector<RowSpan> spans = painter.Finish();
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].first, 0);
  EXPECT_EQ(spans[0].last, 480) << "the first frame is new everywhere";

  Play(painter, frame);
  EXPECT_TRUE(painter.Finish().empty());

  frame.steps[1].a -= 1;  // the scrolling line moves a pixel
  Play(painter, frame);
  spans = painter.Finish();
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_GE(spans[0].first, 220);
  EXPECT_LE(spans[0].last, 232);
  EXPECT_EQ(Pixels(painter.Finished()), Reference(frame, std::vector<Pixel>(640 * 480, 0)));
}

TEST_F(PainterTest, EveryFrameOfRandomDrawingLooksAsIfDrawnWhole) {
  std::mt19937 random(11);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
  auto step = [&] {
    const char kinds[] = {'t', 'l', 'b', 'r'};
    Drawing::Step s{kinds[pick(0, 3)], pick(-40, 660), pick(-40, 500), 0, 0, PackedPixel(pick(0, 255), pick(0, 255), 255)};
    s.c = s.kind == 't' ? pick(1, 6) : s.kind == 'r' ? pick(0, 30) : pick(-40, 660);
    s.d = s.kind == 't' ? pick(0, 2) : pick(-40, 500);
    return s;
  };
  Painter painter;
  Drawing frame;
  for (int i = 0; i < 20; ++i) frame.steps.push_back(step());
  std::vector<Pixel> shown(640 * 480, 0);
  for (int n = 0; n < 200; ++n) {
    SCOPED_TRACE(n);
    // Like the game's frames: most drawing repeats, a little moves, sparks
    // come and go at the front, now and then a frame draws over the last.
    frame.clear = n % 37 != 5;
    switch (pick(0, 5)) {
      case 0: frame.steps.insert(frame.steps.begin(), step()); break;
      case 1: if (frame.steps.size() > 2) frame.steps.erase(frame.steps.begin()); break;
      case 2: frame.steps[pick(0, static_cast<int>(frame.steps.size()) - 1)] = step(); break;
      case 3: frame.steps[pick(0, static_cast<int>(frame.steps.size()) - 1)].a += 1; break;
      case 4: std::swap(frame.steps.front(), frame.steps.back()); break;
      default: break;
    }
    Play(painter, frame);
    if (n % 50 == 7) painter.Picture();  // read back mid-frame
    const std::vector<RowSpan> spans = painter.Finish();
    const std::vector<Pixel> now = Pixels(painter.Finished());
    ASSERT_EQ(now, Reference(frame, shown));
    // Rows outside the spans are as they were shown.
    std::vector<bool> inSpan(480, false);
    for (const RowSpan& span : spans) {
      for (int y = span.first; y < span.last; ++y) inSpan[y] = true;
    }
    for (int y = 0; y < 480; ++y) {
      if (inSpan[y]) continue;
      ASSERT_TRUE(std::equal(now.begin() + y * 640, now.begin() + (y + 1) * 640, shown.begin() + y * 640))
          << "row " << y << " changed outside the spans";
    }
    shown = now;
  }
}

}  // namespace
}  // namespace tavrin
