#include "effects/warp.h"

#include "effects/pixel.h"
#include "state/screen_colours.h"

namespace tavrin {

namespace {

// The band a dot may fly in; leaving it ends the dot.
constexpr float kLeftEdge = -1, kRightEdge = 640, kTopEdge = -1, kBottomEdge = 480;
constexpr double kSpeedUp = 1.04;

}  // namespace

void MoveAndDrawWarp(GameState& g) {
  if (g.WarpOn != kTrue) return;
  g.Dx->SetForeColor(kDotGrey);
  for (WarpDot& d : g.WarpDots) {
    if (d.live == kTrue) {
      // 1.04 is a double: the products are taken in double precision, then
      // stored in the single-precision fields.
      d.vx = static_cast<float>(d.vx * kSpeedUp);
      d.vy = static_cast<float>(d.vy * kSpeedUp);
      d.x = d.x + d.vx;
      d.y = d.y + d.vy;
      if (d.x < kLeftEdge || d.x > kRightEdge || d.y < kTopEdge || d.y > kBottomEdge) {
        d.live = kFalse;
      }
      // Drawn also in the frame that ended it, at its new place.
      g.Dx->DrawCircle(PixelOf(d.x), PixelOf(d.y), 1);
    } else if (50.0f * g.Dx->Rnd() < 1.0f) {  // a chance of 1 in 50, in single precision
      // Revived somewhere in the 20 x 20 square round the centre, moving away
      // from it; first drawn in the next frame.
      d.live = kTrue;
      d.x = static_cast<float>(20.0 * g.Dx->Rnd() + 310.0);
      d.y = static_cast<float>(20.0 * g.Dx->Rnd() + 230.0);
      d.vx = (d.x - 320) / 10;
      d.vy = (d.y - 240) / 10;
    }
  }
}

}  // namespace tavrin
