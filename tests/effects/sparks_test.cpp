/*
 * Checks the spark pool and the routines that fill and run it, through the fixture's game state g,
 * its recording device dev and helpers that read a slot, build a live spark, run a frame and list
 * what a frame drew. The Perfect! picture fills slots 50 to 152 from a fixed dot list, and typing
 * bursts and record sparkles take the lowest free slots. The shooting star has a fixed slot of its
 * own. Each spark takes its random numbers from the device in a set order, and a frame adds
 * gravity, moves, fades, kills sparks past the edges and draws each live one as a 12-point star.
 */
#include "effects/sparks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/effects_fixture.h"

namespace tavrin::test {
namespace {

using SparksTest = EffectsTest;

// Position, velocity, colour and the live flag all have to match.
bool SameSpark(const Spark& a, const Spark& b) {
  return a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy && a.r == b.r && a.g == b.g &&
         a.b == b.b && a.live == b.live;
}

// The line the recording device's frame description gives for a 12-point star in colour c at x, y.
std::string StarLine(Rgb c, int x, int y) {
  std::ostringstream s;
  s << "text 12 (" << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ") " << x << ',' << y
    << " ★";
  return s.str();
}

// ---- The Perfect! picture ------------------------------------------------

// The picture letter by letter, as "column:rows" with runs written a-b.
constexpr const char* kPerfectLetters[] = {
    "0:1-9 1:1,5 2:1,5 3:1,5 4:2-4",                // P
    "6:5-8 7:4,6,9 8:4,6,9 9:4,6,9 10:5,6,8",       // e
    "13:4-9 14:5 15:4 16:4",                        // r
    "18:4 19:2-9 20:1,4 21:1",                      // f
    "24:5-8 25:4,6,9 26:4,6,9 27:4,6,9 28:5,6,8",   // e
    "30:5-8 31:4,9 32:4,9 33:4,9 34:5,8",           // c
    "36:4 37:1-8 38:4,9 39:9",                      // t
    "42:0-5,8,9",                                   // !
};
// These add up to 103, the number of slots from 50 to 152.
constexpr int kDotsPerLetter[] = {18, 16, 9, 12, 16, 12, 12, 8};

// Expands each space-separated "column:rows" into dots, splitting rows at commas and "a-b" into
// every row from a to b. For example "4:2-4" gives (4,2), (4,3) and (4,4), columns in the order
// written.
std::vector<GridDot> DotsOfLetter(const std::string& letter) {
  std::vector<GridDot> dots;
  std::istringstream columns(letter);
  std::string column;
  while (columns >> column) {
    auto colon = column.find(':');
    int col = std::stoi(column.substr(0, colon));
    std::istringstream rows(column.substr(colon + 1));
    std::string run;
    while (std::getline(rows, run, ',')) {
      auto dash = run.find('-');
      int first = std::stoi(run.substr(0, dash));
      int last = dash == std::string::npos ? first : std::stoi(run.substr(dash + 1));
      for (int row = first; row <= last; ++row) {
        dots.push_back({static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)});
      }
    }
  }
  return dots;
}

TEST_F(SparksTest, PerfectPictureHoldsTheWordDotByDotInItsOrder) {
  std::vector<GridDot> expected;
  for (int letter = 0; letter < 8; ++letter) {
    auto dots = DotsOfLetter(kPerfectLetters[letter]);
    EXPECT_EQ(static_cast<int>(dots.size()), kDotsPerLetter[letter]) << "letter " << letter;
    expected.insert(expected.end(), dots.begin(), dots.end());
  }
  ASSERT_EQ(static_cast<int>(expected.size()), kPerfectDots);
  // The order matters as well, because slot 50 + i takes dot i.
  for (int i = 0; i < kPerfectDots; ++i) {
    EXPECT_EQ(kPerfectPicture[i].col, expected[i].col) << "dot " << i;
    EXPECT_EQ(kPerfectPicture[i].row, expected[i].row) << "dot " << i;
  }
}

TEST_F(SparksTest, PerfectSetPlacesSlots50To152OnTheGrid) {
  g.PerfectFlag = kTrue;
  g.GameLength = 10;
  dev.Seed(7);
  PerfectSet(g);

  for (int i = 0; i < kPerfectDots; ++i) {
    const Spark& s = Slot(kPerfectFirstSlot + i);
    EXPECT_EQ(s.live, kTrue);
    // P's first dot (column 0, row 1) lands at (66, 112) in slot 50.
    EXPECT_EQ(s.x, kPerfectPicture[i].col * 12 + 66) << "slot " << kPerfectFirstSlot + i;
    EXPECT_EQ(s.y, kPerfectPicture[i].row * 12 + 100) << "slot " << kPerfectFirstSlot + i;
    // vx lies in [−0.1, 0.1) and vy in [−0.2, 0.2).
    EXPECT_TRUE(s.vx >= -0.1f && s.vx < 0.1f);
    EXPECT_TRUE(s.vy >= -0.2f && s.vy < 0.2f);
  }
  struct Named { int slot; float x, y; };
  // Slot 58 is P's ninth dot (column 0, row 9 → y 208), slot 59 is column 1, row 1, and slot 152
  // is the last dot of "!" at column 42, row 9 → (570, 208).
  for (Named n : {Named{50, 66, 112}, Named{58, 66, 208}, Named{59, 78, 112},
                  Named{152, 570, 208}}) {
    EXPECT_EQ(Slot(n.slot).x, n.x) << "slot " << n.slot;
    EXPECT_EQ(Slot(n.slot).y, n.y) << "slot " << n.slot;
  }
  for (int i = 0; i < kPerfectFirstSlot; ++i) EXPECT_EQ(Slot(i).live, kFalse) << "slot " << i;
  // Two random numbers per dot: 206.
  EXPECT_EQ(dev.RandomsDrawn(), 2 * kPerfectDots);
}

TEST_F(SparksTest, PerfectDotsTakeVxThenVyOfEachSlotInTurn) {
  g.PerfectFlag = kTrue;
  g.GameLength = 10;
  // The cases map u to vx = −0.1 + 0.2u and vy = −0.2 + 0.4u: 0.75 gives 0.05 and 0.25 gives −0.1.
  dev.QueueRandom({0.0f, 0.5f, 0.75f, 0.25f});
  PerfectSet(g);
  EXPECT_FLOAT_EQ(Slot(50).vx, -0.1f);
  EXPECT_FLOAT_EQ(Slot(50).vy, 0.0f);
  EXPECT_FLOAT_EQ(Slot(51).vx, 0.05f);
  EXPECT_FLOAT_EQ(Slot(51).vy, -0.1f);
}

TEST_F(SparksTest, PerfectColourFollowsTheGameLength) {
  struct Case { int length; Rgb colour; };
  for (Case c : {Case{10, {255, 127, 63}}, Case{20, {159, 255, 255}}}) {
    g.PerfectFlag = kTrue;
    g.GameLength = c.length;
    PerfectSet(g);
    for (int slot = kPerfectFirstSlot; slot < kSparkSlots; ++slot) {
      EXPECT_EQ((Rgb{Slot(slot).r, Slot(slot).g, Slot(slot).b}), c.colour)
          << c.length << "-question game, slot " << slot;
    }
  }
}

TEST_F(SparksTest, PerfectOverwritesWhateverFliesInItsSlotsAndRestartsTheWord) {
  Slot(49) = LiveSpark(10, 10, 1, 1, {255, 255, 0});
  Slot(50) = LiveSpark(10, 10, 1, 1, {255, 255, 0});
  g.PerfectFlag = kTrue;
  g.GameLength = 20;
  PerfectSet(g);
  EXPECT_EQ(Slot(50).x, 66);
  EXPECT_EQ(Slot(50).y, 112);
  EXPECT_EQ(Slot(50).r, 159);
  // Slot 49 lies outside the picture's slots and keeps its spark.
  EXPECT_TRUE(SameSpark(Slot(49), LiveSpark(10, 10, 1, 1, {255, 255, 0})));

  // After five frames the dots have moved, and setting Perfect again puts every one back on its
  // grid point.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_NE(Slot(152).y, 208);
  PerfectSet(g);
  for (int i = 0; i < kPerfectDots; ++i) {
    EXPECT_EQ(Slot(kPerfectFirstSlot + i).x, kPerfectPicture[i].col * 12 + 66);
    EXPECT_EQ(Slot(kPerfectFirstSlot + i).y, kPerfectPicture[i].row * 12 + 100);
    EXPECT_EQ(Slot(kPerfectFirstSlot + i).r, 159);
  }
}

TEST_F(SparksTest, PerfectAfterAMissChangesNothing) {
  Slot(60) = LiveSpark(10, 10, 1, 1);
  g.PerfectFlag = kFalse;
  g.GameLength = 10;
  PerfectSet(g);
  EXPECT_TRUE(SameSpark(Slot(60), LiveSpark(10, 10, 1, 1)));
  EXPECT_EQ(Slot(50).live, kFalse);
  // Without the flag no slot changes and no random number is drawn.
  EXPECT_EQ(dev.RandomsDrawn(), 0);
}

// ---- The typing burst ------------------------------------------------------

struct BurstCase {
  const char* name;
  int burstExtra;
  // The queue holds 5 numbers for the 10-question game and 7 for the 20-question game, and every
  // one must be taken.
  std::vector<float> randoms;  // in the order the burst takes them
  Rgb colour;
  float x, y, vx, vy;
  std::string firstDraw;
};

TEST_F(SparksTest, TypingBurstTakesItsRandomNumbersInOrder) {
  // RomajiX 100, TypedPos 3, font 12: the burst sits at 100 + 3/2 * 12 * 1.3.
  const BurstCase cases[] = {
      {"10-question game", 0, {0.5f, 0.99f, 0.5f, 0.75f, 0.25f},
       {255, 255, 128}, 126.4f, 231, 0.5f, -2.5f,
       StarLine({250, 250, 123}, 127, 229)},
      {"20-question game", 1, {0.0f, 0.999f, 0.5f, 0.0f, 0.999f, 0.0f, 0.999f},
       {224, 255, 192}, 128.4f, 220, -1.0f, 1.994f,
       StarLine({219, 250, 187}, 127, 222)},
  };
  for (const BurstCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDevice fresh;
    GameState state;
    state.Dx = &fresh;
    state.RomajiX = 100;
    state.TypedPos = 3;
    state.RomajiFontSize = 12;
    state.BurstExtra = c.burstExtra;
    state.GameLength = c.burstExtra == 0 ? 10 : 20;
    for (float u : c.randoms) fresh.QueueRandom({u});

    TypingBurst(state);
    const Spark& s = state.SparkPool[0];
    EXPECT_EQ(fresh.RandomsDrawn(), static_cast<int>(c.randoms.size()));
    EXPECT_EQ((Rgb{s.r, s.g, s.b}), c.colour);
    EXPECT_FLOAT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
    EXPECT_FLOAT_EQ(s.vx, c.vx);
    EXPECT_FLOAT_EQ(s.vy, c.vy);
    EXPECT_EQ(s.live, kTrue);

    // Moved and faded once before it is first drawn, at font size 12.
    fresh.SetFontSize(12);
    MoveAndDrawSparks(state);
    EXPECT_EQ(fresh.DescribeFrame(0), std::vector<std::string>{c.firstDraw});
  }
}

TEST_F(SparksTest, BurstTakesTheLowestFreeSlotFixedSlotsIncluded) {
  g.RomajiFontSize = 12;
  for (int i = 0; i < 20; ++i) Slot(i) = LiveSpark(300, 200);
  Slot(2).live = kFalse;
  // Slots 0 to 19 are live except 2, so the burst takes slot 2.
  TypingBurst(g);
  EXPECT_EQ(Slot(2).live, kTrue);
  EXPECT_EQ(Slot(20).live, kFalse);
  TypingBurst(g);
  EXPECT_EQ(Slot(20).live, kTrue) << "the star's slot is free for a burst while no star flies";
}

TEST_F(SparksTest, FullPoolDropsBurstsAndSparklesButNotTheFixedSlots) {
  // Every slot is live. A burst and a sparkle are dropped without drawing random numbers, but the
  // star and Perfect overwrite their fixed slots.
  FillPool();
  const auto before = g.SparkPool;
  TypingBurst(g);
  LaunchRecordSparkles(g, 0, false, {255, 255, 0});
  for (int i = 0; i < kSparkSlots; ++i) EXPECT_TRUE(SameSpark(Slot(i), before[i])) << "slot " << i;
  EXPECT_EQ(dev.RandomsDrawn(), 0) << "a dropped spark takes no random number";

  LaunchShootingStar(g);
  EXPECT_EQ(Slot(20).x, 640);
  EXPECT_EQ(Slot(20).vx, -16);
  g.PerfectFlag = kTrue;
  g.GameLength = 10;
  PerfectSet(g);
  EXPECT_EQ(Slot(50).x, 66);
  EXPECT_EQ(Slot(152).x, 570);
  EXPECT_TRUE(SameSpark(Slot(49), before[49]));
}

// ---- Moving, fading and drawing --------------------------------------------

TEST_F(SparksTest, ColoursFadeByFiveDownToTheirFloors) {
  struct Case { std::uint8_t start, floor; int framesToFloor; };
  // Each colour falls by 5 a frame down to its start mod 5: 127 reaches 2 after 25 frames, 63
  // reaches 3 after 12 and 255 reaches 0 after 51, while 4 starts at its floor.
  const Case cases[] = {{127, 2, 25}, {63, 3, 12}, {255, 0, 51}, {4, 4, 0}};
  Slot(0) = LiveSpark(300, 200, 0, 0, {cases[0].start, cases[1].start, cases[2].start});
  Slot(1) = LiveSpark(300, 200, 0, 0, {cases[3].start, 0, 0});
  for (int frame = 1; frame <= 60; ++frame) {
    // Kept in place so they live on.
    for (int i : {0, 1}) {
      // Put back each frame so the sparks never leave and die.
      Slot(i).y = 200;
      Slot(i).vy = -0.2f;
    }
    const std::uint8_t now[] = {Slot(0).r, Slot(0).g, Slot(0).b, Slot(1).r};
    Frame();
    const std::uint8_t drawn[] = {Slot(0).r, Slot(0).g, Slot(0).b, Slot(1).r};
    for (int k = 0; k < 4; ++k) {
      const Case& c = cases[k];
      if (frame <= c.framesToFloor) {
        EXPECT_EQ(drawn[k], now[k] - 5) << "start " << int(c.start) << ", frame " << frame;
      } else {
        EXPECT_EQ(drawn[k], c.floor) << "start " << int(c.start) << ", frame " << frame;
      }
    }
  }
  // The first draw already shows 127, 63 and 255 faded by 5.
  EXPECT_EQ(Drawn(0).front(), StarLine({122, 58, 250}, 300, 200)) << "faded before the first draw";
}

struct EdgeCase {
  const char* name;
  float x, y, vx, vy;
  bool lives;
  int drawnX, drawnY;
};

// A spark lives while x lies in [−20, 640] and y in [−20, 480]. The y 480.2 reached with vy 0 is
// past the bottom, and a dying spark is still drawn at its rounded new position: 640.5 → 640 and
// −20.5 → −20.
TEST_F(SparksTest, SparksDieOnlyPastTheEdgesAndAreDrawnOnceMore) {
  // vy -0.2 cancels the frame's gravity to within 3e-9, far below a step of
  // the single-precision y at these heights.
  const EdgeCase cases[] = {
      {"on the bottom edge", 300, 480, 0, -0.2f, true, 300, 480},
      {"past the bottom edge", 300, 480, 0, 0, false, 300, 480},
      {"on the right edge", 630, 100, 10, -0.2f, true, 640, 100},
      {"past the right edge", 630, 100, 10.5f, -0.2f, false, 640, 100},
      {"on the left edge", -10, 100, -10, -0.2f, true, -20, 100},
      {"past the left edge", -10, 100, -10.5f, -0.2f, false, -20, 100},
      {"on the top edge", 300, -20, 0, -0.2f, true, 300, -20},
      {"past the top edge", 300, -20, 0, -1.2f, false, 300, -21},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDevice fresh;
    GameState state;
    state.Dx = &fresh;
    state.SparkPool[0] = LiveSpark(c.x, c.y, c.vx, c.vy);
    MoveAndDrawSparks(state);
    fresh.Flip();
    const Spark& s = state.SparkPool[0];
    EXPECT_EQ(s.live, c.lives ? kTrue : kFalse);
    auto drawn = fresh.Drawn(0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x1, c.drawnX);
    EXPECT_EQ(drawn[0].y1, c.drawnY);
    if (!c.lives) {
      // A dead spark's velocity is zeroed.
      EXPECT_EQ(s.vx, 0);
      EXPECT_EQ(s.vy, 0);
      MoveAndDrawSparks(state);
      EXPECT_TRUE(fresh.Drawn(1).empty()) << "a dead spark is not drawn again";
    }
  }
}

// The gravity 0.2 is the double nearest 0.2, added in double precision and
// the sum stored in the single-precision field. In single precision the
// sums below would be -0.25999999 and exactly 0.
TEST_F(SparksTest, GravityIsAddedInDoublePrecision) {
  Slot(0) = LiveSpark(300, 200, 0, -0.46f);
  Slot(1) = LiveSpark(300, 200, 0, -0.2f);
  Frame();
  EXPECT_EQ(Slot(0).vy, -0x1.0a3d72p-2f);  // -0.26000002
  EXPECT_EQ(Slot(1).vy, -0x1.99999ap-29f);  // -0.2f + 0.2: -2.98e-9
}

TEST_F(SparksTest, PositionsAreRoundedHalfToEven) {
  // 100.5 → 100, 101.5 → 102, 202.5 → 202, −3.5 → −4 and 201.5 → 202, while 200.3 → 200.
  Slot(0) = LiveSpark(100.5f, 200.3f, 0, -0.2f);
  Slot(1) = LiveSpark(101.5f, 202.5f, 0, -0.2f);
  Slot(2) = LiveSpark(-3.5f, 201.5f, 0, -0.2f);
  const int f = Frame();
  EXPECT_EQ(Drawn(f), (std::vector<std::string>{StarLine({250, 250, 250}, 100, 200),
                                                StarLine({250, 250, 250}, 102, 202),
                                                StarLine({250, 250, 250}, -4, 202)}));
}

TEST_F(SparksTest, MissScatterDoublesEveryVelocityDeadSlotsStayAtRest) {
  Slot(0) = LiveSpark(300, 200, 1.5f, -2);
  // y 490 is past 480, so this spark dies in the frame below.
  Slot(1) = LiveSpark(300, 490, 3, 1);  // leaves at the next update
  Frame();
  ASSERT_EQ(Slot(1).live, kFalse);
  const float vy0 = Slot(0).vy;

  // Two scatters multiply each velocity by 4, so vx 1.5 becomes 6. A dead slot's zero velocity
  // stays zero.
  MissScatter(g);
  MissScatter(g);
  EXPECT_EQ(Slot(0).vx, 6);
  EXPECT_EQ(Slot(0).vy, 4 * vy0);
  EXPECT_EQ(Slot(1).vx, 0);
  EXPECT_EQ(Slot(1).vy, 0);
  EXPECT_EQ(Slot(5).vx, 0);
  const float x = Slot(0).x;
  Frame();
  EXPECT_EQ(Slot(0).x, x + 6) << "the next frame moves by the doubled velocity";
}

TEST_F(SparksTest, ShootingStarCrossesInFortyTwoUpdatesAndRestartsWhenLaunchedAgain) {
  Slot(kShootingStarSlot) = LiveSpark(10, 10, 1, 1, {255, 255, 0});
  LaunchShootingStar(g);
  EXPECT_TRUE(SameSpark(Slot(kShootingStarSlot), LiveSpark(640, 0, -16, 0, {159, 255, 255})));
  // The star's first draw is at 640 − 16, with 159 faded to 154.
  const int first = Frame();
  EXPECT_EQ(Drawn(first).front(), StarLine({154, 250, 250}, 624, 0));
  // After 41 updates x is 640 − 656 = −16, still within −20. The 42nd takes it to −32 and kills
  // it.
  for (int i = 2; i <= 41; ++i) Frame();
  EXPECT_EQ(Slot(kShootingStarSlot).live, kTrue);
  EXPECT_EQ(Slot(kShootingStarSlot).x, -16);
  Frame();
  EXPECT_EQ(Slot(kShootingStarSlot).live, kFalse);

  LaunchShootingStar(g);
  for (int i = 0; i < 10; ++i) Frame();
  // Launching again in mid-flight sets the star back to its start.
  LaunchShootingStar(g);
  EXPECT_TRUE(SameSpark(Slot(kShootingStarSlot), LiveSpark(640, 0, -16, 0, {159, 255, 255})));
}

TEST_F(SparksTest, RecordSparklesSpreadAcrossTheNameEachInItsOwnFreeSlot) {
  Slot(1) = LiveSpark(300, 200);
  Slot(3) = LiveSpark(300, 200);
  // Slots 1 and 3 are taken, so the five sparkles of row 3 go to 0, 2, 4, 5 and 6. They sit 24
  // pixels apart with vx −2 to 2.
  LaunchRecordSparkles(g, 3, false, {255, 255, 0});
  const int slots[] = {0, 2, 4, 5, 6};
  for (int n = 0; n < 5; ++n) {
    EXPECT_TRUE(SameSpark(Slot(slots[n]), LiveSpark(n * 24 + 94, 310, n - 2, 0, {255, 255, 0})))
        << "sparkle " << n;
  }
  // This call fills the next free slots, 7 to 11.
  LaunchRecordSparkles(g, 0, true, {159, 255, 255});
  EXPECT_TRUE(SameSpark(Slot(7), LiveSpark(390, 190, -2, 0, {159, 255, 255})));
  EXPECT_TRUE(SameSpark(Slot(11), LiveSpark(486, 190, 2, 0, {159, 255, 255})));

  LaunchRecordSparkles(g, kNoRow, false, {255, 255, 0});
  EXPECT_EQ(Slot(12).live, kFalse) << "row 255 is no record";
}

}  // namespace
}  // namespace tavrin::test
