#include "effects/sparks.h"

#include <cmath>

#include "effects/pixel.h"
#include "state/screen_colours.h"

namespace tavrin {

// The word Perfect! on a grid of 12 pixels, column by column, rows ascending
// within a column.
const GridDot kPerfectPicture[kPerfectDots] = {
    // P
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9},
    {1, 1}, {1, 5},
    {2, 1}, {2, 5},
    {3, 1}, {3, 5},
    {4, 2}, {4, 3}, {4, 4},
    // e
    {6, 5}, {6, 6}, {6, 7}, {6, 8},
    {7, 4}, {7, 6}, {7, 9},
    {8, 4}, {8, 6}, {8, 9},
    {9, 4}, {9, 6}, {9, 9},
    {10, 5}, {10, 6}, {10, 8},
    // r
    {13, 4}, {13, 5}, {13, 6}, {13, 7}, {13, 8}, {13, 9},
    {14, 5},
    {15, 4},
    {16, 4},
    // f
    {18, 4},
    {19, 2}, {19, 3}, {19, 4}, {19, 5}, {19, 6}, {19, 7}, {19, 8}, {19, 9},
    {20, 1}, {20, 4},
    {21, 1},
    // e
    {24, 5}, {24, 6}, {24, 7}, {24, 8},
    {25, 4}, {25, 6}, {25, 9},
    {26, 4}, {26, 6}, {26, 9},
    {27, 4}, {27, 6}, {27, 9},
    {28, 5}, {28, 6}, {28, 8},
    // c
    {30, 5}, {30, 6}, {30, 7}, {30, 8},
    {31, 4}, {31, 9},
    {32, 4}, {32, 9},
    {33, 4}, {33, 9},
    {34, 5}, {34, 8},
    // t
    {36, 4},
    {37, 1}, {37, 2}, {37, 3}, {37, 4}, {37, 5}, {37, 6}, {37, 7}, {37, 8},
    {38, 4}, {38, 9},
    {39, 9},
    // !
    {42, 0}, {42, 1}, {42, 2}, {42, 3}, {42, 4}, {42, 5}, {42, 8}, {42, 9},
};

namespace {

constexpr std::u32string_view kStar = U"★";
// The band a spark may fly in; leaving it ends the spark.
constexpr float kLeftEdge = -20, kRightEdge = 640, kTopEdge = -20, kBottomEdge = 480;
constexpr double kGravity = 0.2;

// floor(u * n) of a fresh random number, the product taken exactly.
int RandomBelow(GameState& g, int n) {
  return static_cast<int>(std::floor(static_cast<double>(g.Dx->Rnd()) * n));
}

// The lowest free slot, or none: a full pool drops the spark.
Spark* FreeSlot(GameState& g) {
  for (Spark& spark : g.SparkPool) {
    if (spark.live == kFalse) return &spark;
  }
  return nullptr;
}

std::uint8_t Faded(std::uint8_t c) { return c > 4 ? static_cast<std::uint8_t>(c - 5) : c; }

void SetColour(Spark& spark, Rgb c) {
  spark.r = c.r;
  spark.g = c.g;
  spark.b = c.b;
}

}  // namespace

void MoveAndDrawSparks(GameState& g) {
  // Kept on purpose [sparks-carry-on]: whatever the screen, every live spark
  // flies on until it leaves the screen.
  for (Spark& s : g.SparkPool) {
    if (s.live != kTrue) continue;
    s.r = Faded(s.r);
    s.g = Faded(s.g);
    s.b = Faded(s.b);
    // 0.2 is a double: the sum is taken in double precision, then stored in
    // the single-precision field.
    s.vy = static_cast<float>(s.vy + kGravity);
    s.x = s.x + s.vx;
    s.y = s.y + s.vy;
    if (s.y > kBottomEdge || s.y < kTopEdge || s.x < kLeftEdge || s.x > kRightEdge) {
      s.live = kFalse;
      s.vy = 0;
      s.vx = 0;
    }
    // Drawn also in the frame that ended it, at its new place.
    g.Dx->SetForeColor({s.r, s.g, s.b});
    g.Dx->DrawText(PixelOf(s.x), PixelOf(s.y), kStar);
  }
}

void TypingBurst(GameState& g) {
  Spark* s = FreeSlot(g);
  if (!s) return;  // no random number is drawn for a dropped spark
  if (g.BurstExtra == 0) {
    s->r = 255;
    s->g = 255;
    s->b = static_cast<std::uint8_t>(RandomBelow(g, 256));
  } else {
    s->r = static_cast<std::uint8_t>(224 + RandomBelow(g, 32));
    s->g = static_cast<std::uint8_t>(192 + RandomBelow(g, 64));
    s->b = static_cast<std::uint8_t>(128 + RandomBelow(g, 128));
  }
  s->y = static_cast<float>(220 + RandomBelow(g, 12));
  // TypedPos / 2 is an exact division: the burst sits at half a font size per
  // character typed.
  s->x = static_cast<float>(g.RomajiX + static_cast<double>(g.TypedPos) / 2 * g.RomajiFontSize * 1.3 +
                            RandomBelow(g, 6));
  s->vx = static_cast<float>(2.0 * g.Dx->Rnd() - 1.0);
  s->vy = static_cast<float>(6.0 * g.Dx->Rnd() - 4.0);
  s->live = kTrue;
}

void MissScatter(GameState& g) {
  // Every slot, live or not: a free slot's velocity is 0 and stays so.
  for (Spark& s : g.SparkPool) {
    s.vx = 2 * s.vx;
    s.vy = 2 * s.vy;
  }
}

void PerfectSet(GameState& g) {
  if (g.PerfectFlag != kTrue) return;
  const Rgb colour = g.GameLength == 20 ? kPaleCyan : kOrange;
  for (int i = 0; i < kPerfectDots; ++i) {
    // Kept on purpose [sparks-carry-on]: the picture takes its slots whether
    // they are free or not.
    Spark& s = g.SparkPool[kPerfectFirstSlot + i];
    s.x = static_cast<float>(kPerfectPicture[i].col * 12 + 66);
    s.y = static_cast<float>(kPerfectPicture[i].row * 12 + 100);
    s.vx = static_cast<float>(0.2 * g.Dx->Rnd() - 0.1);
    s.vy = static_cast<float>(0.4 * g.Dx->Rnd() - 0.2);
    s.live = kTrue;
    SetColour(s, colour);
  }
}

void LaunchShootingStar(GameState& g) {
  // Slot 20 is the star's own, so a new star replaces one still flying.
  Spark& s = g.SparkPool[kShootingStarSlot];
  s.x = 640;
  s.y = 0;
  s.vx = -16;
  s.vy = 0;
  SetColour(s, kPaleCyan);
  s.live = kTrue;
}

void LaunchRecordSparkles(GameState& g, int row, bool rightTable, Rgb colour) {
  if (row < 0 || row >= kRankRows) return;  // 255: no new record
  const int left = rightTable ? 390 : 94;
  for (int n = 0; n < 5; ++n) {
    Spark* s = FreeSlot(g);
    if (!s) continue;
    s->x = static_cast<float>(n * 24 + left);
    s->y = static_cast<float>(row * 40 + 190);
    s->vx = static_cast<float>(n - 2);
    s->vy = 0;
    s->live = kTrue;
    SetColour(*s, colour);
  }
}

}  // namespace tavrin
