// SdlDevice's screen on SDL's dummy video driver: what boxes, lines and
// circles leave in the back buffer's pixels, and what a flip puts on the
// window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "device/sdl/sdl_backend.h"
#include "device/sdl/sdl_presentation.h"
#include "device/sdl/sdl_screen_fixture.h"

namespace tavrin {
namespace {

using namespace test;

// A device whose window and screen were never opened throws DeviceFailure for clearing, text,
// flipping and taking over the display.
TEST(SdlDeviceFailures, DrawingBeforeTheScreenIsOpenFails) {
  SdlDevice dev;
  EXPECT_THROW(dev.ClearBackBuffer(), DeviceFailure);
  EXPECT_THROW(dev.DrawText(0, 0, U"A"), DeviceFailure);
  EXPECT_THROW(dev.Flip(), DeviceFailure);
  EXPECT_THROW(dev.TakeOverDisplay(), DeviceFailure) << "no window shown yet";
}

// Only RGB888 counts as directly scalable. ARGB8888 carries alpha, BGR888 has its channels
// swapped, and RGB565 and RGB24 are narrower than 32 bits. Each layout from SDL_AllocFormat is
// freed after the check.
TEST(SdlPresentation, OnlyAnOpaqueXrgbSurfaceIsScaledOntoDirectly) {
  const std::pair<Uint32, bool> cases[] = {
      {SDL_PIXELFORMAT_RGB888, true},    {SDL_PIXELFORMAT_ARGB8888, false},
      {SDL_PIXELFORMAT_BGR888, false},   {SDL_PIXELFORMAT_RGB565, false},
      {SDL_PIXELFORMAT_RGB24, false},
  };
  for (auto [format, direct] : cases) {
    SDL_PixelFormat* layout = SDL_AllocFormat(format);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(Is32BitXrgb(layout), direct) << SDL_GetPixelFormatName(format);
    SDL_FreeFormat(layout);
  }
}

// What a flip leaves on the window surface at a window position.
Rgb WindowPixel(SdlDevice& dev, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(dev.Window());
  Uint8 r = 0, g = 0, b = 0;
  // The row start uses the pitch, not width times bytes per pixel, since a surface row can be
  // longer than its pixels.
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 pixel = 0;
  // Copies only BytesPerPixel bytes into a zeroed Uint32 before SDL_GetRGB decodes it by the
  // surface's own format.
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
  // PlaceScreen gives the rectangle the screen is scaled into inside the window. The checks below
  // sample its corners and centre.
  const Placement place = PlaceScreen(surface->w, surface->h);
  EXPECT_EQ(dev.LastPresentedRows().first, 0);
  // The span is half-open: last is one past the final row, so 0 to surface->h covers the whole
  // window.
  EXPECT_EQ(dev.LastPresentedRows().last, surface->h) << "the first flip paints the window whole";
  EXPECT_EQ(WindowPixel(dev, place.x, place.y), kRed);
  EXPECT_EQ(WindowPixel(dev, place.x + place.width / 2, place.y + place.height / 2), kBlue);
  EXPECT_EQ(WindowPixel(dev, place.x + place.width - 1, place.y + place.height - 1), kRed);

  frame(false);
  // An identical frame leaves the span empty.
  EXPECT_TRUE(dev.LastPresentedRows().empty()) << "nothing changed, nothing sent";

  frame(true);
  const RowSpan rows = dev.LastPresentedRows();
  // A line on screen row 240 covers window rows from ceil(240*height/480) to ceil(241*height/480),
  // offset by place.y; adding 479 rounds the division up. With height 960 this is place.y+480 to
  // place.y+482, two rows.
  EXPECT_EQ(rows.first, place.y + (240 * place.height + 479) / 480);
  EXPECT_EQ(rows.last, place.y + (241 * place.height + 479) / 480);
  EXPECT_EQ(WindowPixel(dev, place.x + 7, rows.first), kYellow);
  EXPECT_EQ(WindowPixel(dev, place.x + 7, rows.last - 1), kYellow);
  // rows.last is one past the span, so that row shows the blue fill below the line.
  EXPECT_EQ(WindowPixel(dev, place.x + 7, rows.last), kBlue);

  frame(false);
  // The fourth frame drops the line, so the same rows are resent and now show the fill.
  EXPECT_EQ(dev.LastPresentedRows().first, rows.first) << "the line's rows again, now without it";
  EXPECT_EQ(WindowPixel(dev, place.x + 7, rows.first), kBlue);
}

// An exposed window event makes the next flip repaint the whole window even though the back buffer
// has not changed.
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
  ASSERT_TRUE(dev.LastPresentedRows().empty());
  // Uncovered after a message box, say: the X server keeps no copy of it.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  // Sets the device window's id so the event names that window.
  exposed.window.windowID = SDL_GetWindowID(dev.Window());
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
  InputEvent event;
  // Drains the queue so the device handles the exposure before the next flip.
  while (dev.PollEvent(event)) {
  }
  frame();
  const int height = SDL_GetWindowSurface(dev.Window())->h;
  EXPECT_EQ(dev.LastPresentedRows().first, 0);
  EXPECT_EQ(dev.LastPresentedRows().last, height);
  frame();
  // After that full repaint, an unchanged frame again sends nothing.
  EXPECT_TRUE(dev.LastPresentedRows().empty());
}

TEST_F(SdlScreen, ABoxIsFilledAndOutlinedAndEndsBeforeItsSecondCorner) {
  dev.SetForeColor(kYellow);
  dev.SetFillColor(kBlue);
  // The second corner is exclusive: the box covers x 10 to 29 and y 20 to 27. The outline takes
  // the fore colour and the inside takes the fill colour.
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

TEST_F(SdlScreen, TheMissFlashBoxCoversTheWholeScreen) {
  dev.SetForeColor(kYellow);
  dev.SetFillColor(kYellow);
  dev.DrawBox(0, 0, 640, 480);
  // A full-screen box reaches 639,479, so every corner and the centre are filled.
  for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}}) {
    EXPECT_EQ(dev.PixelAt(x, y), kYellow) << x << ',' << y;
  }
}

TEST_F(SdlScreen, ACircleOfRadiusOneIsTheRingAroundItsCentre) {
  dev.SetForeColor(kWhite);
  dev.DrawCircle(50, 60, 1);
  // The region is 11 by 11 around the centre, so InkBox finding 3 by 3 proves nothing is drawn
  // beyond the eight neighbours.
  Region r(dev, 45, 55, 11, 11);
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

TEST_F(SdlScreen, LargerCirclesAreRingsOfTheirRadius) {
  dev.SetForeColor(kWhite);
  dev.DrawCircle(100, 100, 5);
  Region r(dev, 90, 90, 21, 21);
  const Region::Box box = r.InkBox();
  // Radius 5 about 100,100 inks columns and rows 95 to 105 inclusive, 11 pixels each way.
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
  // The pixel just below the horizontal line stays black, so the line is one pixel thick.
  EXPECT_EQ(dev.PixelAt(15, 6), kBlack);
  dev.ClearBackBuffer();
  EXPECT_EQ(dev.PixelAt(15, 5), kBlack);
  EXPECT_EQ(dev.PixelAt(5, 20), kBlack);
}

TEST_F(SdlScreen, DrawingStateAndPicturesSurviveAFlip) {
  dev.SetForeColor(kRed);
  dev.SetFillColor(kBlue);
  dev.SetFontSize(24);
  dev.Flip();
  dev.Flip();
  // The fore colour, fill colour and font size all outlast two flips. The box after clearing shows
  // red at its corner and blue inside.
  EXPECT_EQ(dev.FontSize(), 24);
  dev.ClearBackBuffer();
  dev.DrawBox(0, 0, 4, 4);
  EXPECT_EQ(dev.PixelAt(0, 0), kRed);
  EXPECT_EQ(dev.PixelAt(2, 2), kBlue);
}

}  // namespace
}  // namespace tavrin
