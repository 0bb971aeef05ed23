/*
 * Tests the warp dots. Each frame, with warp on, every dead dot draws one random number and
 * revives only when 50 times that number, taken in single precision, is below 1; a revived dot
 * then draws two more numbers for its position and velocity. A live dot's speed grows by 1.04 and
 * it moves, is drawn as a grey radius-1 circle at its rounded position, and dies once past a
 * screen edge. Random numbers must be queued on the device before each frame. The last test places
 * the dots in the frame loop's drawing order.
 */
#include "effects/warp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/sparks.h"
#include "support/effects_fixture.h"
#include "support/game_harness.h"

namespace tavrin::test {
namespace {

class WarpTest : public EffectsTest {
 protected:
  WarpTest() { g.WarpOn = kTrue; }

  // Random numbers that revive no dot, one for each dead dot.
  void QueueNoRevival() {
    // Each dead dot draws exactly one number per frame, so queuing one per dead dot covers a frame
    // in which nothing revives.
    const auto dead = std::count_if(g.WarpDots.begin(), g.WarpDots.end(),
                                    [](const WarpDot& d) { return d.live != kTrue; });
    // 50 x 0.5 is far above 1, so no dot revives.
    for (long i = 0; i < dead; ++i) dev.QueueRandom({0.5f});
  }
  WarpDot& Dot(int i) { return g.WarpDots[i]; }
};

// The dot is built live so that its first frame moves and draws it instead of drawing a revival
// chance.
WarpDot LiveDot(float x, float y, float vx, float vy) {
  WarpDot d;
  d.x = x;
  d.y = y;
  d.vx = vx;
  d.vy = vy;
  d.live = kTrue;
  return d;
}

TEST_F(WarpTest, DeadDotsReviveAtOneInFiftyTakenInSinglePrecision) {
  // 50 x 0.02f is 1 in single precision (not below 1), though just under 1
  // when taken exactly.
  dev.QueueRandom({0.02f});
  dev.QueueRandom({std::nextafter(0.02f, 0.0f), 0.5f, 0.75f});
  dev.QueueRandom({0.0f, 0.0f, 0.99999994f});
  for (int i = 3; i < kWarpDots; ++i) dev.QueueRandom({0.5f});

  const int f = Frame();
  // Dot 0 draws 1 number, dots 1 and 2 draw 3 each, and the other dots draw 1 each: kWarpDots - 3
  // + 7 = kWarpDots + 4.
  EXPECT_EQ(dev.RandomsDrawn(), kWarpDots + 4);
  EXPECT_EQ(Dot(0).live, kFalse);
  ASSERT_EQ(Dot(1).live, kTrue);
  EXPECT_EQ(Dot(1).x, 320);
  EXPECT_EQ(Dot(1).y, 245);
  EXPECT_EQ(Dot(1).vx, 0);
  EXPECT_EQ(Dot(1).vy, 0.5f);
  ASSERT_EQ(Dot(2).live, kTrue);
  EXPECT_EQ(Dot(2).x, 310);
  EXPECT_EQ(Dot(2).y, 250);
  EXPECT_EQ(Dot(2).vx, -1);
  EXPECT_EQ(Dot(2).vy, 1);
  for (int i = 3; i < kWarpDots; ++i) EXPECT_EQ(Dot(i).live, kFalse);
  EXPECT_TRUE(Drawn(f).empty()) << "a revived dot is first drawn in the next frame";

  // In the next frame dot 1 speeds to vy 0.52 and moves to 245.52, which is drawn at 246; dot 2
  // moves to 308.96 and 251.04, which are drawn at 309 and 251.
  QueueNoRevival();
  const int next = Frame();
  EXPECT_EQ(Drawn(next), (std::vector<std::string>{"circle (127,127,127) 320,246 r1",
                                                   "circle (127,127,127) 309,251 r1"}));
}

TEST_F(WarpTest, DotsSpeedUpByFourPerCentAFrame) {
  Dot(0) = LiveDot(320, 240, 0.5f, -0.25f);
  double vx = 0.5, vy = -0.25, x = 320, y = 240;
  for (int frame = 0; frame < 30; ++frame) {
    QueueNoRevival();
    Frame();
    vx *= 1.04;
    vy *= 1.04;
    x += vx;
    y += vy;
  }
  EXPECT_NEAR(Dot(0).vx, vx, 1e-5);
  EXPECT_NEAR(Dot(0).vy, vy, 1e-5);
  EXPECT_NEAR(Dot(0).x, x, 1e-3);
  EXPECT_NEAR(Dot(0).y, y, 1e-3);
}

// 1.04 is the double nearest 1.04: the product is taken in double precision
// and stored in the single-precision field (single precision gives 0.103999995).
TEST_F(WarpTest, SpeedUpIsTakenInDoublePrecision) {
  Dot(0) = LiveDot(320, 240, 0.1f, -0.1f);
  QueueNoRevival();
  Frame();
  EXPECT_EQ(Dot(0).vx, 0x1.a9fbe8p-4f);  // 0.104000002
  EXPECT_EQ(Dot(0).vy, -0x1.a9fbe8p-4f);
}

// A dot sitting exactly on an edge lives; one that moves past it is drawn once at its new rounded
// position and then dies, for example 640 + 0.52 drawn at 641.
TEST_F(WarpTest, DotsDieOnlyPastTheEdgesAndAreDrawnOnceMore) {
  struct Case {
    const char* name;
    WarpDot dot;
    bool lives;
    const char* drawn;
  };
  const Case cases[] = {
      {"on the right edge", LiveDot(640, 100, 0, 0), true, "circle (127,127,127) 640,100 r1"},
      {"past the right edge", LiveDot(640, 100, 0.5f, 0), false,
       "circle (127,127,127) 641,100 r1"},
      {"on the left edge", LiveDot(-1, 100, 0, 0), true, "circle (127,127,127) -1,100 r1"},
      {"past the left edge", LiveDot(-1, 100, -0.5f, 0), false, "circle (127,127,127) -2,100 r1"},
      {"on the bottom edge", LiveDot(100, 480, 0, 0), true, "circle (127,127,127) 100,480 r1"},
      {"past the bottom edge", LiveDot(100, 480, 0, 0.25f), false,
       "circle (127,127,127) 100,480 r1"},
      {"on the top edge", LiveDot(100, -1, 0, 0), true, "circle (127,127,127) 100,-1 r1"},
      {"past the top edge", LiveDot(100, -1, 0, -0.25f), false, "circle (127,127,127) 100,-1 r1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh device and state give each case a frame log and random count that start at zero.
    RecordingDevice fresh;
    GameState state;
    state.Dx = &fresh;
    state.WarpOn = kTrue;
    state.WarpDots[0] = c.dot;
    for (int i = 1; i < kWarpDots; ++i) fresh.QueueRandom({0.5f});
    MoveAndDrawWarp(state);
    fresh.Flip();
    EXPECT_EQ(state.WarpDots[0].live, c.lives ? kTrue : kFalse);
    EXPECT_EQ(fresh.DescribeFrame(0), std::vector<std::string>{c.drawn});
    if (!c.lives) {
      fresh.QueueRandom({0.5f});
      for (int i = 1; i < kWarpDots; ++i) fresh.QueueRandom({0.5f});
      MoveAndDrawWarp(state);
      EXPECT_TRUE(fresh.Drawn(1).empty()) << "a dead dot is not drawn again";
      // The first pass draws kWarpDots - 1 numbers and the second pass kWarpDots, since the dead
      // dot also draws one.
      EXPECT_EQ(fresh.RandomsDrawn(), 2 * kWarpDots - 1) << "a dead dot draws its revival chance";
    }
  }
}

TEST_F(WarpTest, SwitchedOffTheDotsStandStill) {
  Dot(0) = LiveDot(300, 200, 2, 1);
  g.WarpOn = kFalse;
  // With warp off the call returns before setting the colour or drawing any random number, so the
  // dot keeps its place and speed.
  MoveAndDrawWarp(g);
  EXPECT_TRUE(dev.Log().empty()) << "no colour, no drawing";
  EXPECT_EQ(dev.RandomsDrawn(), 0);
  EXPECT_EQ(Dot(0).x, 300);
  EXPECT_EQ(Dot(0).vx, 2);

  g.WarpOn = kTrue;
  QueueNoRevival();
  const int f = Frame();
  // The dot is at 300 + 2 x 1.04 and 200 + 1.04, which round to 302 and 201.
  EXPECT_EQ(Drawn(f), std::vector<std::string>{"circle (127,127,127) 302,201 r1"})
      << "switched on again, a dot goes on from where it stopped";
}

TEST_F(WarpTest, GreyIsSetEvenWithNoDotToDraw) {
  QueueNoRevival();
  const int f = Frame();
  auto calls = dev.DescribeFrame(f, false);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "fore (127,127,127)"), calls.end());
}

// The frame loop: the warp dots lie above the sparks and under the screen.
TEST(WarpInFrame, DrawnBetweenTheSparksAndTheScreen) {
  GameHarness h;
  ASSERT_FALSE(h.Start());
  h.Frames(1);  // frame 0 also holds the start-up's calls
  GameState& g = h.g();
  g.ScreenState = Screen::Ranking10;
  g.WarpOn = kTrue;
  g.SparkPool[0] = LiveSpark(100, 100, 0, -0.2f);
  g.WarpDots[0] = LiveDot(320, 240, 0, 0);
  for (int i = 1; i < kWarpDots; ++i) h.dev.QueueRandom({0.5f});
  const int f = h.NextFrame();
  h.Frames(1);

  auto calls = h.dev.DescribeFrame(f, false);
  auto at = [&](const std::string& line) {
    return std::find(calls.begin(), calls.end(), line) - calls.begin();
  };
  const auto star = at("text 12 (250,250,250) 100,100 ★");
  const auto circle = at("circle (127,127,127) 320,240 r1");
  const auto heading = at("text 50 (255,255,255) 52,30 ランキング１０問");
  // at() returns calls.size() when a line is missing, so a missing heading would let the order
  // checks below pass wrongly.
  ASSERT_LT(heading, static_cast<long>(calls.size()));
  EXPECT_EQ(at("ClearBackBuffer"), 0);
  EXPECT_EQ(at("font 12"), 1);
  EXPECT_LT(at("font 12"), star);
  EXPECT_LT(star, circle);
  EXPECT_LT(circle, heading);
}

}  // namespace
}  // namespace tavrin::test
