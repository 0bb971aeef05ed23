#pragma once
// Every spark and warp dot live, for the benchmarks of a frame's effects.

#include <cstdint>

#include "state/game_state.h"

namespace tavrin::bench {

// Every spark and warp dot live, spread over the screen and slow enough to
// stay on it for a while.
inline void FillEveryEffect(GameState& g) {
  for (int i = 0; i < kSparkSlots; ++i) {
    Spark& s = g.SparkPool[i];
    s.x = static_cast<float>(20 + (i * 37) % 600);
    s.y = static_cast<float>(20 + (i * 53) % 440);
    s.vx = static_cast<float>(i % 5 - 2) * 0.5f;
    s.vy = -1.0f;
    s.r = 255;
    s.g = static_cast<std::uint8_t>(i);
    s.b = 63;
    s.live = kTrue;
  }
  for (int i = 0; i < kWarpDots; ++i) {
    WarpDot& d = g.WarpDots[i];
    d.x = static_cast<float>(310 + i % 20);
    d.y = static_cast<float>(230 + (i * 7) % 20);
    d.vx = (d.x - 320) / 10;
    d.vy = (d.y - 240) / 10;
    d.live = kTrue;
  }
  g.WarpOn = kTrue;
}

}  // namespace tavrin::bench
