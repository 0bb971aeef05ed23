/*
 * Runs one frame of the spark and warp effects on the recording device, and fills the spark pool
 * with live sparks, so tests can read back what each frame drew.
 */
#include "support/effects_fixture.h"

#include "effects/sparks.h"
#include "effects/warp.h"

namespace tavrin::test {

int EffectsTest::Frame() {
  // The index is read before Flip, so it names the frame this call draws.
  const int frame = dev.Flips();
  dev.SetFontSize(12);
  MoveAndDrawSparks(g);
  if (g.WarpOn == kTrue) MoveAndDrawWarp(g);
  dev.Flip();
  return frame;
}

void EffectsTest::FillPool() {
  for (Spark& s : g.SparkPool) s = LiveSpark(300, 200);
}

Spark LiveSpark(float x, float y, float vx, float vy, Rgb colour) {
  Spark s;
  s.x = x;
  s.y = y;
  s.vx = vx;
  s.vy = vy;
  s.r = colour.r;
  s.g = colour.g;
  s.b = colour.b;
  s.live = kTrue;
  return s;
}

}  // namespace tavrin::test
