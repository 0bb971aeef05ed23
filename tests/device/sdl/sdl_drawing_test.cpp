// SdlDevice's screen on SDL's dummy video driver: the window, the 640 x 480
// back buffer, what text, boxes, lines and circles leave in its pixels, and
// what a flip puts on the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "device/sdl/sdl_backend.h"

namespace tavrin {
namespace {

// Colours compared with pixels read back; kBlack is also what Region::Ink treats as empty, so a
// cleared back buffer reads as having no ink.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

// A region of the back buffer read back in one go.
class Region {
 public:
  // Copies the w by h pixels starting at (x, y) row by row into the vector, so later At and InkBox
  // calls see the screen as it was at construction and not any drawing done afterwards.
  Region(SdlDevice& dev, int x, int y, int w, int h) : x_(x), y_(y), w_(w), h_(h), pixels_(w * h) {
    for (int yy = 0; yy < h; ++yy) {
      for (int xx = 0; xx < w; ++xx) pixels_[yy * w + xx] = dev.Screen().At(x + xx, y + yy);
    }
  }
  Rgb At(int x, int y) const {
    // Takes screen coordinates and subtracts the region's corner; the stored value is unpacked as
    // red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x00FF0000 reads as kRed.
    const Uint32 p = pixels_[(y - y_) * w_ + (x - x_)];
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
  }
  // Any colour but pure black counts, so a faint anti-aliased edge pixel is ink too.
  bool Ink(int x, int y) const { return At(x, y) != kBlack; }

  // Bounding box of every non-black pixel, in screen coordinates.
  struct Box {
    // Starts inverted, with left and top beyond any coordinate and right and bottom at -1, so the
    // first ink pixel sets all four edges and right < left holds only when none was found.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
  };
  // Scans every row of the region but only the given columns, so a caller can split one snapshot
  // into side-by-side bands, as ExpectSecondGlyphAdvancedBy does for two glyphs; the columns must
  // lie inside the region.
  Box InkBox(int fromX, int toX) const {  // columns fromX..toX-1
    Box box;
    for (int y = y_; y < y_ + h_; ++y) {
      for (int x = fromX; x < toX; ++x) {
        if (!Ink(x, y)) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  Box InkBox() const { return InkBox(x_, x_ + w_); }

 private:
  int x_, y_, w_, h_;
  std::vector<Uint32> pixels_;
};

// gtest builds a new fixture for each test, so each test starts with its own SdlDevice.
class SdlScreen : public testing::Test {
 protected:
  // Runs the device's start-up steps in order, ending with a cleared back buffer so every test
  // begins on black, which the ink boxes depend on.
  void SetUp() override {
    dev.ShowWindow();
    dev.SwitchDisplayMode();
    dev.CreateSurfaces();
    dev.ClearBackBuffer();
  }
  SdlDevice dev;
};

TEST_F(SdlScreen, DesktopSizedBorderlessWindowCaptionedTavrinShowingA640By480Screen) {
  SDL_Window* window = dev.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Tavrin");
  const Uint32 flags = SDL_GetWindowFlags(window);
  EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
  EXPECT_FALSE(flags & SDL_WINDOW_SKIP_TASKBAR) << "left out of the task bar, it is left out of Alt+Tab";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the pointer is hidden";

  SDL_DisplayMode desktop;
  // SDL_GetDesktopDisplayMode returns 0 on success; the expected size is whatever desktop the
  // dummy driver reports rather than a fixed number.
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  int w = 0, h = 0, x = -1, y = -1;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowPosition(window, &x, &y);
  EXPECT_EQ(w, desktop.w);
  EXPECT_EQ(h, desktop.h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  EXPECT_EQ(dev.Renderer(), nullptr) << "without a GPU the CPU scales the screen onto the window";
  // The window surface is checked after a flip; its size equals the desktop because the window
  // covers it.
  dev.Flip();
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->w, desktop.w);
  EXPECT_EQ(shown->h, desktop.h);
}

// F11 and Alt+Enter switch to a resizable window of the screen's size, with
// the pointer, and back to the whole desktop without it.
TEST_F(SdlScreen, TheFullScreenSwitchGivesAWindowAndBack) {
  SDL_Window* window = dev.Window();
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  // Returns width and height together so one EXPECT_EQ compares both.
  auto size = [&] {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return std::vector<int>{w, h};
  };
  // The fixture's start-up leaves the device in full screen unless asked otherwise.
  ASSERT_TRUE(dev.FullScreen());

  // Value-initialised, so the modifiers are zero and this is a plain F11 press, not Alt+Enter.
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  ASSERT_EQ(SDL_PushEvent(&f11), 1);
  InputEvent event;
  EXPECT_FALSE(dev.PollEvent(event)) << "the game gets no event of F11";
  EXPECT_FALSE(dev.FullScreen());
  EXPECT_EQ(size(), (std::vector<int>{640, 480}));
  // Borders and resizing are the X server's to show (the dummy driver keeps
  // no such flags): the end-to-end scenario of the switch looks at those.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "the pointer shows over a window";
  // After the switch the window surface is 640 wide, so the screen is shown one to one.
  dev.Flip();
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->w, 640);

  // Toggling directly goes back along the same path as the key, restoring the desktop size and
  // hiding the pointer.
  dev.ToggleFullScreen();
  EXPECT_TRUE(dev.FullScreen());
  EXPECT_EQ(size(), (std::vector<int>{desktop.w, desktop.h}));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

// The start-up sequence is the fixture's, but the startWindowed option makes it end in a 640 x 480
// window with the pointer shown.
TEST(SdlWindowed, StartsInAWindowWhenAsked) {
  SdlDevice dev({.startWindowed = true});
  dev.ShowWindow();
  dev.SwitchDisplayMode();
  dev.CreateSurfaces();
  int w = 0, h = 0;
  SDL_GetWindowSize(dev.Window(), &w, &h);
  EXPECT_FALSE(dev.FullScreen());
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// What a flip leaves on the window surface at a window position.
Rgb WindowPixel(SdlDevice& dev, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(dev.Window());
  Uint8 r = 0, g = 0, b = 0;
  // Rows are pitch bytes apart, which may be more than width times bytes per pixel; the pixel's
  // bytes are copied into a Uint32 and decoded by SDL_GetRGB according to the surface's own
  // format.
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 pixel = 0;
  std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return Rgb{r, g, b};
}

TEST_F(SdlScreen, AFlipScalesTheScreenOntoTheWholeWindowAndLaterOnlyTheRowsThatChanged) {
  // Frames as the game draws them: cleared, then drawn whole.
  auto frame = [&](bool withLine) {
    dev.ClearBackBuffer();
    dev.SetForeColor(kRed);
    dev.SetFillColor(kBlue);
    // A box over the whole screen: its outline is red on the edge columns and rows, the rest is
    // blue fill.
    dev.DrawBox(0, 0, 640, 480);
    dev.SetFontSize(12);
    dev.DrawText(8, 100, U"タイピング");
    if (withLine) {
      dev.SetForeColor(kYellow);
      dev.DrawLine(0, 240, 639, 240);
    }
    dev.Flip();
  };
  frame(false);
  SDL_Surface* surface = SDL_GetWindowSurface(dev.Window());
  // The same placement the scaler uses, so the sampled window positions follow whatever bars the
  // dummy desktop's shape gives.
  const Placement place = PlaceScreen(surface->w, surface->h);
  EXPECT_EQ(dev.LastPresentedRows().first, 0);
  EXPECT_EQ(dev.LastPresentedRows().last, surface->h) << "the first flip paints the window whole";
  EXPECT_EQ(WindowPixel(dev, place.x, place.y), kRed);
  EXPECT_EQ(WindowPixel(dev, place.x + place.width / 2, place.y + place.height / 2), kBlue);
  EXPECT_EQ(WindowPixel(dev, place.x + place.width - 1, place.y + place.height - 1), kRed);

  frame(false);
  EXPECT_TRUE(dev.LastPresentedRows().empty()) << "nothing changed, nothing sent";

  frame(true);
  const RowSpan rows = dev.LastPresentedRows();
  // Nearest-neighbour window row r shows screen row r * 480 / height, so the first row showing
  // screen row 240 is the ceiling of 240 * height / 480, computed as (n * height + 479) / 480;
  // with a height of 960 the span is rows place.y + 480 to place.y + 482, two rows for twice the
  // size.
  EXPECT_EQ(rows.first, place.y + (240 * place.height + 479) / 480);
  EXPECT_EQ(rows.last, place.y + (241 * place.height + 479) / 480);
  EXPECT_EQ(WindowPixel(dev, place.x + 7, rows.first), kYellow);
  EXPECT_EQ(WindowPixel(dev, place.x + 7, rows.last - 1), kYellow);
  // The row just past the span is back to the blue fill.
  EXPECT_EQ(WindowPixel(dev, place.x + 7, rows.last), kBlue);

  frame(false);
  // The next frame without the line differs from what the window shows only on those rows, so they
  // are sent again.
  EXPECT_EQ(dev.LastPresentedRows().first, rows.first) << "the line's rows again, now without it";
  EXPECT_EQ(WindowPixel(dev, place.x + 7, rows.first), kBlue);
}

TEST_F(SdlScreen, AWindowThatLostItsPictureIsPaintedWholeAtTheNextFlip) {
  auto frame = [&] {
    dev.ClearBackBuffer();
    dev.SetForeColor(kWhite);
    dev.SetFontSize(12);
    dev.DrawText(8, 100, U"タイピング");
    dev.Flip();
  };
  frame();
  frame();
  // Asserted first so the full repaint below can only come from the expose event, not from a
  // change in the picture.
  ASSERT_TRUE(dev.LastPresentedRows().empty());
  // Uncovered after a message box, say: the X server keeps no copy of it.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  // Addressed to the device's own window.
  exposed.window.windowID = SDL_GetWindowID(dev.Window());
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
  InputEvent event;
  // Polls until PollEvent reports nothing more, so the expose has been handled before the next
  // frame is drawn.
  while (dev.PollEvent(event)) {
  }
  frame();
  const int height = SDL_GetWindowSurface(dev.Window())->h;
  EXPECT_EQ(dev.LastPresentedRows().first, 0);
  EXPECT_EQ(dev.LastPresentedRows().last, height);
  // Once repainted the window is current again, so an unchanged frame sends nothing.
  frame();
  EXPECT_TRUE(dev.LastPresentedRows().empty());
}

// The box spans columns 10 to 29 and rows 20 to 27: outline on columns 10 and 29 and rows 20 and
// 27, fill in columns 11 to 28 and rows 21 to 26.
TEST_F(SdlScreen, ABoxIsFilledAndOutlinedAndEndsBeforeItsSecondCorner) {
  dev.SetForeColor(kYellow);
  dev.SetFillColor(kBlue);
  dev.DrawBox(10, 20, 30, 28);
  Region r(dev, 0, 0, 40, 40);
  EXPECT_EQ(r.At(10, 20), kYellow) << "outline, first corner";
  EXPECT_EQ(r.At(29, 27), kYellow) << "outline, last pixel inside the second corner";
  EXPECT_EQ(r.At(20, 20), kYellow);
  EXPECT_EQ(r.At(10, 24), kYellow);
  EXPECT_EQ(r.At(11, 21), kBlue) << "inside";
  EXPECT_EQ(r.At(28, 26), kBlue);
  EXPECT_EQ(r.At(30, 28), kBlack) << "the second corner itself is outside";
  EXPECT_EQ(r.At(30, 24), kBlack);
  EXPECT_EQ(r.At(9, 19), kBlack);
}

// Because the second corner is exclusive, (0, 0, 640, 480) reaches column 639 and row 479 and no
// further.
TEST_F(SdlScreen, TheMissFlashBoxCoversTheWholeScreen) {
  dev.SetForeColor(kYellow);
  dev.SetFillColor(kYellow);
  dev.DrawBox(0, 0, 640, 480);
  for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}}) {
    EXPECT_EQ(dev.PixelAt(x, y), kYellow) << x << ',' << y;
  }
}

TEST_F(SdlScreen, ACircleOfRadiusOneIsTheRingAroundItsCentre) {
  dev.SetForeColor(kWhite);
  dev.DrawCircle(50, 60, 1);
  Region r(dev, 45, 55, 11, 11);
  // Counts the positions checked, confirming the loop visited exactly the eight neighbours.
  int ring = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      EXPECT_EQ(r.At(50 + dx, 60 + dy), kWhite) << dx << ',' << dy;
      ++ring;
    }
  }
  EXPECT_EQ(r.At(50, 60), kBlack) << "the centre stays empty";
  const Region::Box box = r.InkBox();
  EXPECT_EQ(box.width(), 3);
  EXPECT_EQ(box.height(), 3);
  EXPECT_EQ(ring, 8);
}

// A ring of radius 5 around (100, 100) reaches 95 to 105 on both axes, an 11-pixel box, while
// (102, 102), about 2.8 from the centre, lies inside and stays empty.
TEST_F(SdlScreen, LargerCirclesAreRingsOfTheirRadius) {
  dev.SetForeColor(kWhite);
  dev.DrawCircle(100, 100, 5);
  Region r(dev, 90, 90, 21, 21);
  const Region::Box box = r.InkBox();
  EXPECT_EQ(box.left, 95);
  EXPECT_EQ(box.right, 105);
  EXPECT_EQ(box.top, 95);
  EXPECT_EQ(box.bottom, 105);
  EXPECT_FALSE(r.Ink(100, 100));
  EXPECT_FALSE(r.Ink(102, 102)) << "inside the ring";
}

TEST_F(SdlScreen, LinesUseTheForeColourAndClearingBlanksEverything) {
  dev.SetForeColor(kRed);
  dev.DrawLine(5, 5, 25, 5);
  dev.DrawLine(5, 10, 5, 30);
  EXPECT_EQ(dev.PixelAt(15, 5), kRed);
  EXPECT_EQ(dev.PixelAt(5, 20), kRed);
  // The row just under the horizontal line stays black, so the line is one pixel thick there.
  EXPECT_EQ(dev.PixelAt(15, 6), kBlack);
  // Clearing blanks to black whatever the fore colour is.
  dev.ClearBackBuffer();
  EXPECT_EQ(dev.PixelAt(15, 5), kBlack);
  EXPECT_EQ(dev.PixelAt(5, 20), kBlack);
}

// Two flips must not reset the colours or font size: the box drawn afterwards still has a red
// outline at (0, 0) and blue fill at (2, 2).
TEST_F(SdlScreen, DrawingStateAndPicturesSurviveAFlip) {
  dev.SetForeColor(kRed);
  dev.SetFillColor(kBlue);
  dev.SetFontSize(24);
  dev.Flip();
  dev.Flip();
  EXPECT_EQ(dev.FontSize(), 24);
  dev.ClearBackBuffer();
  dev.DrawBox(0, 0, 4, 4);
  EXPECT_EQ(dev.PixelAt(0, 0), kRed);
  EXPECT_EQ(dev.PixelAt(2, 2), kBlue);
}

// Ink of the text's first glyph and of its second, which must be the same
// picture moved right by the advance.
void ExpectSecondGlyphAdvancedBy(SdlDevice& dev, int points, const std::u32string& twoSame,
                                 int advance) {
  SCOPED_TRACE(testing::Message() << points << " points, advance " << advance);
  dev.ClearBackBuffer();
  dev.SetForeColor(kWhite);
  dev.SetFontSize(points);
  const int x = 20, y = 30;
  dev.DrawText(x, y, twoSame);
  // Room for two glyphs plus slack; the region starts at the screen's corner so any ink left of or
  // above (x, y) would be caught.
  const int cell = advance * 2 + 8;
  Region r(dev, 0, 0, x + cell * 2, y + cell);
  // Split at x + advance: the first glyph's ink must lie before its advance and the second's from
  // there on.
  const Region::Box first = r.InkBox(0, x + advance);
  const Region::Box second = r.InkBox(x + advance, x + cell * 2);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_GE(first.left, x) << "nothing left of the text's corner";
  EXPECT_GE(first.top, y) << "nothing above the text's corner";
  // Both edges shifting by the same advance, and every pixel matching below, means the second
  // glyph is the first's picture at a whole-pixel offset.
  EXPECT_EQ(second.left - first.left, advance);
  EXPECT_EQ(second.right - first.right, advance);
  EXPECT_EQ(second.top, first.top);
  EXPECT_EQ(second.bottom, first.bottom);
  for (int yy = first.top; yy <= first.bottom; ++yy) {
    for (int xx = first.left; xx <= first.right; ++xx) {
      ASSERT_EQ(r.At(xx, yy), r.At(xx + advance, yy)) << "pixel " << xx << ',' << yy;
    }
  }
}

TEST_F(SdlScreen, GlyphsAdvanceByTheirWidthAtNinetySixDotsPerInch) {
  // At 96 dots per inch a point is 4/3 pixels: 12 points are 16 pixels, so full-width glyphs
  // advance 16 and half-width 8; 24 points give 32 and 16.
  ExpectSecondGlyphAdvancedBy(dev, 12, U"AA", 8);    // half-width at 12 points
  ExpectSecondGlyphAdvancedBy(dev, 12, U"ああ", 16);  // full-width at 12 points
  ExpectSecondGlyphAdvancedBy(dev, 24, U"ww", 16);
  ExpectSecondGlyphAdvancedBy(dev, 24, U"漢漢", 32);
  ExpectSecondGlyphAdvancedBy(dev, 41, U"問問", 55);  // 41 points are 54.7 pixels
  // New glyphs after other sizes: the one font is set back to each size.
  ExpectSecondGlyphAdvancedBy(dev, 12, U"字字", 16);
  ExpectSecondGlyphAdvancedBy(dev, 24, U"ZZ", 16);
}

// 12 points are 16 pixels at 4/3 pixels per point, so text placed at row 200 should have ink from
// row 200 or 201 down to 215 or 216.
TEST_F(SdlScreen, TwelvePointTextIsSixteenPixelsHigh) {
  dev.SetForeColor(kWhite);
  dev.SetFontSize(12);
  dev.DrawText(100, 200, U"漢|gjÅ");
  Region r(dev, 90, 180, 80, 60);
  const Region::Box box = r.InkBox();
  EXPECT_GE(box.top, 200);
  EXPECT_LE(box.top, 201);
  // The tallest glyphs fill the 16 rows; descenders may touch one more.
  EXPECT_GE(box.bottom, 215);
  EXPECT_LE(box.bottom, 216);
  // 漢 is full width, 16 pixels, and the four glyphs after it are half width, 8 each, so the
  // rightmost ink is at most column 100 + 16 + 32 - 1 = 147.
  EXPECT_EQ(box.left, 100 + 0) << "漢 starts at the corner";
  EXPECT_LE(box.right, 100 + 16 + 4 * 8 - 1);

  dev.ClearBackBuffer();
  dev.DrawText(100, 200, U"漢");
  // Read back straight after drawing the single character, into a temporary region.
  const Region::Box one = Region(dev, 90, 180, 40, 60).InkBox();
  EXPECT_GE(one.height(), 14);
  EXPECT_LE(one.height(), 16);
}

TEST_F(SdlScreen, TheUnderscoreStaysVisibleAtTwelvePoints) {
  dev.SetForeColor(kWhite);
  dev.SetFontSize(12);
  // An underscore's ink sits low in its cell; the region reaches row 39, well below the 16 rows of
  // text at row 10.
  dev.DrawText(10, 10, U"_");
  EXPECT_FALSE(Region(dev, 0, 0, 30, 40).InkBox().empty());
}

TEST_F(SdlScreen, TextTakesTheForeColourOnly) {
  dev.SetForeColor(kRed);
  dev.SetFontSize(24);
  dev.DrawText(0, 0, U"■漢字");
  Region r(dev, 0, 0, 100, 40);
  int solid = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Rgb p = r.At(x, y);
      // Anti-aliased edges blend red over black, so only the red channel may vary; green and blue
      // must stay 0 everywhere.
      ASSERT_EQ(p.g, 0) << x << ',' << y;
      ASSERT_EQ(p.b, 0) << x << ',' << y;
      if (p == kRed) ++solid;
    }
  }
  EXPECT_GT(solid, 100) << "the strokes' cores are the fore colour itself";
}

TEST_F(SdlScreen, GlyphsAreRenderedOncePerSizeAndReusedInLaterFrames) {
  auto frame = [&] {
    dev.ClearBackBuffer();
    dev.SetFontSize(12);
    dev.SetForeColor(kWhite);
    dev.DrawText(0, 0, U"↑↓:選択　Enter:決定");
    dev.SetForeColor(kRed);
    dev.DrawText(0, 20, U"Enter:決定");  // the same glyphs in another colour
    dev.SetFontSize(41);
    dev.DrawText(0, 40, U"タイピング");
    dev.Flip();
  };
  frame();
  const std::size_t glyphs = dev.CachedGlyphs();
  const std::size_t bytes = dev.GlyphCoverageBytes();
  const std::size_t fonts = dev.FontSizes();
  // Only sizes 12 and 41 are used by the frame.
  EXPECT_EQ(fonts, 2u);
  // One glyph per distinct character with ink: twelve at 12 points (the
  // ideographic space has none), five kana at 41.
  EXPECT_EQ(glyphs, std::u32string(U"↑↓:選択Enter決定").size() + 5);
  frame();
  frame();
  EXPECT_EQ(dev.CachedGlyphs(), glyphs) << "nothing rendered after the first frame";
  EXPECT_EQ(dev.GlyphCoverageBytes(), bytes);
  EXPECT_EQ(dev.FontSizes(), fonts);

  // 13 points is a size not used before, so E is rendered again although it is cached at 12.
  dev.SetFontSize(13);
  dev.DrawText(0, 0, U"E");
  EXPECT_EQ(dev.FontSizes(), fonts + 1) << "a new size has glyphs of its own";
  EXPECT_EQ(dev.CachedGlyphs(), glyphs + 1);
}

TEST_F(SdlScreen, HundredsOfGlyphsOfOneSizeEachStayAsFirstDrawn) {
  dev.SetForeColor(kWhite);
  dev.SetFontSize(24);
  std::u32string many;
  // Consecutive code points from 一 give 400 distinct ideographs, all at one size.
  for (char32_t c = U'一'; many.size() < 400; ++c) many += c;
  auto picture = [&](char32_t c) {
    dev.ClearBackBuffer();
    dev.DrawText(0, 0, std::u32string(1, c));
    std::vector<Rgb> pixels;
    Region r(dev, 0, 0, 36, 36);
    for (int y = 0; y < 36; ++y) {
      for (int x = 0; x < 36; ++x) pixels.push_back(r.At(x, y));
    }
    return pixels;
  };
  const auto first = picture(many.front());
  // Drawn 20 at a time; afterwards all 400 must be cached, and the first glyph drawn again must
  // match its first picture pixel for pixel.
  for (std::size_t i = 0; i < many.size(); i += 20) dev.DrawText(0, 0, many.substr(i, 20));
  EXPECT_EQ(dev.CachedGlyphs(), many.size());
  EXPECT_EQ(picture(many.front()), first) << "the first glyph is untouched";
  const auto last = picture(many.back());
  // Fewer black pixels than the whole region means the last glyph left some ink.
  EXPECT_NE(std::count(last.begin(), last.end(), kBlack), static_cast<long>(last.size()))
      << "the last glyph draws";
}

// At 164 points the text mostly lies off the screen at these corners; only the absence of an
// exception is checked.
TEST_F(SdlScreen, TextMayLieOffTheScreenAndSizesBelowOneDrawNothing) {
  dev.SetForeColor(kWhite);
  dev.SetFontSize(164);
  EXPECT_NO_THROW(dev.DrawText(-500, -100, U"タイピング"));
  EXPECT_NO_THROW(dev.DrawText(630, 470, U"タイピング"));
  dev.ClearBackBuffer();
  // A size of 0 is kept as set, and text drawn at it leaves no ink.
  dev.SetFontSize(0);
  EXPECT_EQ(dev.FontSize(), 0);
  EXPECT_NO_THROW(dev.DrawText(10, 10, U"A"));
  EXPECT_TRUE(Region(dev, 0, 0, 40, 40).InkBox().empty());
}

TEST_F(SdlScreen, ShutDownHidesTheWindowAndReleasesEverythingOnce) {
  dev.SetFontSize(12);
  dev.DrawText(0, 0, U"A");
  // Giving the display back hides the window without releasing it, so the window handle is still
  // valid here.
  dev.RestoreDisplayMode();
  EXPECT_FALSE(SDL_GetWindowFlags(dev.Window()) & SDL_WINDOW_SHOWN);
  dev.Release();
  EXPECT_EQ(dev.Window(), nullptr);
  EXPECT_EQ(dev.CachedGlyphs(), 0u);
  EXPECT_EQ(dev.GlyphCoverageBytes(), 0u);
  // SDL_WasInit(0) returns the mask of initialised subsystems, so 0 means Release shut SDL down
  // entirely; a second Release must then not throw.
  EXPECT_EQ(SDL_WasInit(0), 0u);
  EXPECT_NO_THROW(dev.Release());
}

}  // namespace
}  // namespace tavrin
