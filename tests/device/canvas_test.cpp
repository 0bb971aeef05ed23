// The screen in memory: blending glyph coverage, lines, boxes, and scaling
// only the changed rows onto a window.

#include "device/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace tavrin {
namespace {

// Colours are packed from red, green and blue by PackedPixel, and the tests compare whole packed
// values.
constexpr Pixel kRed = PackedPixel(255, 0, 0);
constexpr Pixel kBlue = PackedPixel(0, 0, 255);
constexpr Pixel kWhite = PackedPixel(255, 255, 255);

// A mask of uniform coverage: alpha holds width*height bytes, row after row, with the count
// computed in size_t.
GlyphMask SolidMask(int width, int height, std::uint8_t alpha) {
  GlyphMask mask;
  mask.width = width;
  mask.height = height;
  mask.alpha.assign(static_cast<std::size_t>(width) * height, alpha);
  return mask;
}

TEST(Canvas, CoverageBlendsTheColourOverWhatIsThereRoundingEachChannel) {
  struct Case {
    std::uint8_t alpha;
    Pixel under, colour, expected;
  };
  // Each channel is (under*(255-alpha) + colour*alpha)/255, rounded to nearest. For alpha 100, red
  // gives (10*155 + 200*100)/255 = 84.5, which is 85. Green gives 18100/255 = 70.98, which is 71,
  // and blue gives 14650/255 = 57.45, which is 57.
  const Case cases[] = {
      {255, kBlue, kRed, kRed},                          // full coverage is the colour itself
      {0, kBlue, kRed, kBlue},                           // none leaves the pixel
      {128, kBlue, kRed, PackedPixel(128, 0, 127)},          // 255*128/255, 255*127/255
      {1, PackedPixel(0, 0, 0), kWhite, PackedPixel(1, 1, 1)},   // 255/255
      {254, kWhite, PackedPixel(0, 0, 0), PackedPixel(1, 1, 1)},  // 255*1/255
      {100, PackedPixel(10, 20, 30), PackedPixel(200, 150, 100), PackedPixel(85, 71, 57)},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.Clear(c.under);
    canvas.Blend(5, 5, SolidMask(1, 1, c.alpha), c.colour);
    EXPECT_EQ(canvas.At(5, 5), c.expected) << "alpha " << int{c.alpha};
  }
}

TEST(Canvas, EveryPixelOfAWideMaskBlendsAlikeWhateverItsNeighbours) {
  // Runs of four coverage values are blended together; each pixel must
  // still come out as if blended alone.
  GlyphMask mask;
  mask.width = 37;
  mask.height = 3;
  for (int i = 0; i < mask.width * mask.height; ++i) {
    // i/4 picks a run of four: indices 0 to 3 are empty, 4 to 7 solid and 8 to 11 mixed
    // ((i*53)%256), and the pattern repeats. Width 37 is not a multiple of four, so runs straddle
    // row ends and the last one is partial.
    const int kind = (i / 4) % 3;  // empty, solid and mixed runs of four
    mask.alpha.push_back(static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : (i * 53) % 256));
  }
  Canvas canvas;
  for (int y = 0; y < 3; ++y) {
    // Every background pixel differs, so a blend that took a neighbour's pixel or coverage would
    // show.
    for (int x = 0; x < 40; ++x) canvas.Point(x, y, PackedPixel(x * 6, y * 80, 200 - x));
  }
  const Pixel ink = PackedPixel(250, 120, 7);
  // Drawn at x 1, so the mask does not start at column 0.
  canvas.Blend(1, 0, mask, ink);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      // The reference canvas holds only this pixel's background and blends a 1x1 mask of the same
      // coverage.
      Canvas alone;
      alone.Point(x + 1, y, PackedPixel((x + 1) * 6, y * 80, 200 - (x + 1)));
      alone.Blend(x + 1, y, SolidMask(1, 1, mask.alpha[y * mask.width + x]), ink);
      ASSERT_EQ(canvas.At(x + 1, y), alone.At(x + 1, y)) << x << ',' << y;
    }
  }
}

TEST(Canvas, AGlyphPartlyOffTheScreenDrawsItsVisiblePart) {
  Canvas canvas;
  const GlyphMask mask = SolidMask(10, 10, 255);
  // The canvas is 640x480 and untouched pixels read 0. A 10x10 mask at (-5,-5) shows only its
  // pixels 0 to 4, and one at (635,475) only 635 to 639. Masks wholly off the screen draw nothing.
  canvas.Blend(-5, -5, mask, kRed);
  canvas.Blend(635, 475, mask, kBlue);
  canvas.Blend(-100, 0, mask, kWhite);  // wholly off
  canvas.Blend(0, 600, mask, kWhite);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(4, 4), kRed);
  EXPECT_EQ(canvas.At(5, 5), 0u);
  EXPECT_EQ(canvas.At(639, 479), kBlue);
  EXPECT_EQ(canvas.At(634, 474), 0u);
}

TEST(Canvas, AMaskIsTrimmedToItsInkAndKeepsItsPlaceInTheCell) {
  // A 6 x 5 cell with ink at (2,1) and (4,3).
  std::vector<std::uint8_t> cell(6 * 5, 0);
  cell[1 * 6 + 2] = 200;
  cell[3 * 6 + 4] = 255;
  // Only the box around nonzero coverage is kept: columns 2 to 4 and rows 1 to 3 give left 2, top
  // 1, width 3 and height 3. left and top keep the ink's place, so blending at (10,20) puts it at
  // (12,21) and (14,23).
  const GlyphMask mask = TrimmedMask(cell.data(), 6, 5, 6);
  EXPECT_EQ(mask.left, 2);
  EXPECT_EQ(mask.top, 1);
  EXPECT_EQ(mask.width, 3);
  EXPECT_EQ(mask.height, 3);
  Canvas canvas;
  canvas.Blend(10, 20, mask, kWhite);
  // Coverage 200 of white over black gives 255*200/255 = 200 in each channel.
  EXPECT_EQ(canvas.At(12, 21), PackedPixel(200, 200, 200));
  EXPECT_EQ(canvas.At(14, 23), kWhite);
  EXPECT_EQ(canvas.At(13, 22), 0u);

  const std::vector<std::uint8_t> blank(16, 0);
  // A cell with no ink gives a mask with no alpha at all.
  EXPECT_TRUE(TrimmedMask(blank.data(), 4, 4, 4).alpha.empty());
}

TEST(Canvas, LinesIncludeBothEndsAndWildLinesEndQuickly) {
  Canvas canvas;
  // From (10,10) to (20,15) the x span of 11 columns is longer than the y span of 6 rows, so
  // exactly 11 pixels are drawn, both ends included.
  canvas.Line(10, 10, 20, 15, kRed);
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(canvas.At(20, 15), kRed);
  int drawn = 0;
  for (int x = 0; x < 30; ++x) {
    for (int y = 0; y < 30; ++y) drawn += canvas.At(x, y) == kRed;
  }
  EXPECT_EQ(drawn, 11) << "one pixel per column of the longer axis";

  canvas.Clear(0);
  // Ends near plus and minus INT_MAX/2 must still draw the visible part across the whole screen
  // without overflow, and must end quickly.
  canvas.Line(INT_MIN / 2, 100, INT_MAX / 2, 100, kBlue);
  canvas.Line(320, INT_MIN / 2, 320, INT_MAX / 2, kBlue);
  for (int x : {0, 319, 639}) EXPECT_EQ(canvas.At(x, 100), kBlue) << x;
  for (int y : {0, 240, 479}) EXPECT_EQ(canvas.At(320, y), kBlue) << y;
  EXPECT_EQ(canvas.At(5, 101), 0u);

  // Lines lying wholly outside the screen draw nothing; the second one stays right of column 639.
  canvas.Line(-50, -10, -5, -40, kRed);  // wholly off: nothing, no crash
  canvas.Line(700, 10, 900, 400, kRed);
  EXPECT_EQ(canvas.At(639, 10), 0u);
}

TEST(Canvas, RectanglesAreHalfOpenAndClipped) {
  Canvas canvas;
  // Corners are (x0,y0) and (x1,y1) with x1 and y1 excluded. So (-10,-10)-(3,2) fills x 0 to 2 and
  // y 0 to 1 after clipping, and equal x values (100,100) fill nothing.
  canvas.FillRect(-10, -10, 3, 2, kBlue);
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  EXPECT_EQ(canvas.At(2, 1), kBlue);
  EXPECT_EQ(canvas.At(3, 1), 0u);
  EXPECT_EQ(canvas.At(2, 2), 0u);
  // The outline's far sides at 700 and 500 lie off the screen, so only its near edges at x 630 and
  // y 470 appear.
  canvas.OutlineRect(630, 470, 700, 500, kRed);
  EXPECT_EQ(canvas.At(630, 470), kRed);
  EXPECT_EQ(canvas.At(630, 479), kRed);
  EXPECT_EQ(canvas.At(639, 470), kRed);
  EXPECT_EQ(canvas.At(631, 471), 0u) << "the far sides lie off the screen";
  canvas.FillRect(100, 100, 100, 200, kRed);  // no width: nothing
  EXPECT_EQ(canvas.At(100, 150), 0u);
}

TEST(PlaceScreen, AsLargeAsFitsAtFourToThreeCentred) {
  struct Case {
    int width, height;
    Placement expected;
  };
  // Placement is x, y, width and height: the largest 4:3 area that fits, centred. 1280x1024 gets
  // 1280x960 with (1024-960)/2 = 32 rows above it, and 1920x1080 gets 1440x1080 at x (1920-1440)/2
  // = 240. For 641x480 the integer half of 1 is 0, and 0x0 gives an empty placement.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},     {1024, 768, {0, 0, 1024, 768}},
      {1280, 1024, {0, 32, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
      {641, 480, {0, 0, 640, 480}},     {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Placement p = PlaceScreen(c.width, c.height);
    EXPECT_EQ(p.x, c.expected.x) << c.width << 'x' << c.height;
    EXPECT_EQ(p.y, c.expected.y) << c.width << 'x' << c.height;
    EXPECT_EQ(p.width, c.expected.width) << c.width << 'x' << c.height;
    EXPECT_EQ(p.height, c.expected.height) << c.width << 'x' << c.height;
  }
}

// A frame's drawing, as a list of steps, played on any painter.
struct Drawing {
  // kind picks the painter call and a to d are its numbers. For text they are x, y, the glyph
  // count and the first glyph index.
  struct Step {
    char kind;  // 't'ext, 'l'ine, 'b'ox, 'r'ing
    int a, b, c, d;
    Pixel colour;
  };
  // With clear false, the steps are played over the previous frame's picture.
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
        // (i*(g+3))%7 gives each glyph its own pattern, and coverage alternates between 255 and
        // 90+40g, so the glyphs differ in shape and shading.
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
          // Glyphs cycle through masks_ from index s.d, each placed 8 pixels right of the previous
          // one.
          for (int i = 0; i < s.c; ++i) glyphs.push_back({&masks_[(s.d + i) % 3], s.a + 8 * i});
          painter.Text(s.a, s.b, s.colour, glyphs);
          break;
        }
        case 'l': painter.Line(s.a, s.b, s.c, s.d, s.colour); break;
        // The box is given the colour with its low 24 bits inverted, as well as the colour itself.
        case 'b': painter.Box(s.a, s.b, s.c, s.d, s.colour ^ 0xFFFFFFu, s.colour); break;
        case 'r': painter.Ring(s.a, s.b, s.c, s.colour); break;
      }
    }
  }

  // The picture the drawing makes on its own, over `under` when it does not clear.
  std::vector<Pixel> Reference(const Drawing& drawing, const std::vector<Pixel>& under) const {
    // An empty non-clearing frame is played first. The canvas from Picture is then overwritten
    // with `under` through a const_cast, so the drawing starts from the shown picture and not from
    // black.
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

  // Flattens the canvas into 640*480 pixels, row after row, through Row(y).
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
  // The second text starts at x 700, off the right edge, so the scrolling test moves it a pixel at
  // a time.
  frame.steps = {{'t', 100, 50, 5, 0, kWhite}, {'t', 700, 220, 10, 1, kRed}, {'b', 10, 400, 200, 420, kBlue}};
  Play(painter, frame);
  std::vector<RowSpan> spans = painter.Finish();
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].first, 0);
  // A RowSpan is half-open, [first, last): the first frame's single span covers all 480 rows.
  EXPECT_EQ(spans[0].last, 480) << "the first frame is new everywhere";

  Play(painter, frame);
  // Playing the same drawing again changes no row, so Finish returns no span.
  EXPECT_TRUE(painter.Finish().empty());

  frame.steps[1].a -= 1;  // the scrolling line moves a pixel
  Play(painter, frame);
  spans = painter.Finish();
  ASSERT_EQ(spans.size(), 1u);
  // The moved text sits at y 220 with glyphs at most 12 rows high, so its span must fall within
  // rows 220 to 232.
  EXPECT_GE(spans[0].first, 220);
  EXPECT_LE(spans[0].last, 232);
  EXPECT_EQ(Pixels(painter.Finished()), Reference(frame, std::vector<Pixel>(640 * 480, 0)));
}

TEST_F(PainterTest, EveryFrameOfRandomDrawingLooksAsIfDrawnWhole) {
  std::mt19937 random(11);
  // Returns an int in [lo, hi], both ends included. The generator has a fixed seed, so every run
  // draws the same frames.
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
  auto step = [&] {
    const char kinds[] = {'t', 'l', 'b', 'r'};
    Drawing::Step s{kinds[pick(0, 3)], pick(-40, 660), pick(-40, 500), 0, 0, PackedPixel(pick(0, 255), pick(0, 255), 255)};
    // For text, c is the glyph count (1 to 6) and d the first glyph (0 to 2). A ring takes c from
    // 0 to 30, and lines and boxes get a second point from the same range as the first, often off
    // the screen.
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
    // Cases 0 to 4 each make one kind of change, one of which moves a step a pixel; case 5 leaves
    // the frame as it was.
    switch (pick(0, 5)) {
      case 0: frame.steps.insert(frame.steps.begin(), step()); break;
      case 1: if (frame.steps.size() > 2) frame.steps.erase(frame.steps.begin()); break;
      case 2: frame.steps[pick(0, static_cast<int>(frame.steps.size()) - 1)] = step(); break;
      case 3: frame.steps[pick(0, static_cast<int>(frame.steps.size()) - 1)].a += 1; break;
      case 4: std::swap(frame.steps.front(), frame.steps.back()); break;
      default: break;
    }
    Play(painter, frame);
    // Reading the picture mid-frame, at n = 7, 57, 107 and 157, must not disturb which rows Finish
    // reports.
    if (n % 50 == 7) painter.Picture();  // read back mid-frame
    const std::vector<RowSpan> spans = painter.Finish();
    const std::vector<Pixel> now = Pixels(painter.Finished());
    // Each frame must equal drawing it whole over what was shown. Rows outside the spans must also
    // be unchanged, so a span may be too wide but never too narrow.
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
    // The next frame's reference starts from what this frame shows.
    shown = now;
  }
}

class Window {
 public:
  // Filled with a value that matches neither a bar's 0 nor these test pixels, so any window pixel
  // the scaler leaves unwritten fails the comparison.
  Window(int w, int h) : width(w), pixels(static_cast<std::size_t>(w) * h, 0xDEADBEEFu) {}
  Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  int width;
  std::vector<Pixel> pixels;
};

TEST(WindowScaler, EveryWindowPixelShowsTheNearestScreenPixel) {
  Canvas canvas;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    // The colour holds x's low byte, x's high bit and y's low byte, so reading the wrong source
    // pixel mostly gives a different colour.
    for (int x = 0; x < Canvas::kWidth; ++x) canvas.Point(x, y, PackedPixel(x & 0xFF, x >> 8, y & 0xFF));
  }
  for (auto [w, h] : {std::pair{1024, 768}, {1920, 1080}, {800, 600}}) {
    SCOPED_TRACE(testing::Message() << w << 'x' << h);
    WindowScaler scaler;
    scaler.Fit(w, h);
    Window window(w, h);
    scaler.ClearBars(window.pixels.data(), w);
    // Scale returns the window rows it wrote; scaling all 480 screen rows writes exactly the rows
    // of the placed area.
    const RowSpan rows = scaler.Scale(canvas, RowSpan{0, 480}, window.pixels.data(), w);
    const Placement p = scaler.Where();
    EXPECT_EQ(rows.first, p.y);
    EXPECT_EQ(rows.last, p.y + p.height);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
        // The nearest source pixel comes from integer division: at 1024 wide, window column x
        // reads screen column (x-p.x)*640/1024. Bars outside the placement must be 0 after
        // ClearBars.
        const Pixel expected =
            inside ? canvas.At((x - p.x) * 640 / p.width, (y - p.y) * 480 / p.height) : Pixel{0};
        ASSERT_EQ(window.At(x, y), expected) << x << ',' << y;
      }
    }
  }
}

TEST(WindowScaler, ScalingOnlyTheChangedRowsGivesTheSameWindowAsScalingAll) {
  std::mt19937 random(7);
  Canvas canvas;
  WindowScaler scaler;
  // As in PlaceScreen, 1280x1024 places the screen at 1280x960 from y 32, two window rows to a
  // screen row.
  scaler.Fit(1280, 1024);
  Window incremental(1280, 1024);
  scaler.ClearBars(incremental.pixels.data(), 1280);
  scaler.Scale(canvas, RowSpan{0, 480}, incremental.pixels.data(), 1280);
  for (int frame = 0; frame < 30; ++frame) {
    const int y = static_cast<int>(random() % 480);
    const int x = static_cast<int>(random() % 640);
    const int rows = 1 + static_cast<int>(random() % 5);
    canvas.FillRect(x, y, x + 1 + static_cast<int>(random() % 50), y + rows,
                    PackedPixel(random() & 0xFF, random() & 0xFF, random() & 0xFF));
    const RowSpan written = scaler.Scale(canvas, RowSpan{y, std::min(y + rows, 480)}, incremental.pixels.data(), 1280);
    // At two window rows per screen row, a change of up to 5 screen rows writes at most 10 window
    // rows; the bound is 2*5+2.
    EXPECT_LE(written.last - written.first, 2 * 5 + 2) << "only the changed rows";
  }
  Window whole(1280, 1024);
  scaler.ClearBars(whole.pixels.data(), 1280);
  scaler.Scale(canvas, RowSpan{0, 480}, whole.pixels.data(), 1280);
  // Scaling only the changed rows frame by frame must give exactly the window of one full scale.
  EXPECT_EQ(incremental.pixels, whole.pixels);
}

}  // namespace
}  // namespace tavrin
