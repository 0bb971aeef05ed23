#pragma once
// A game state on the recording backend, for driving the effects directly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/recording/recording_device.h"
#include "state/game_state.h"

namespace tavrin::test {

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() { g.Dx = &dev; }

  // One frame as the frame loop runs the effects: font size 12, the sparks,
  // the warp dots, the flip. Returns the frame's index in the log.
  int Frame();
  // Describe() of the drawing calls of a frame.
  std::vector<std::string> Drawn(int frame) const { return dev.DescribeFrame(frame); }

  Spark& Slot(int i) { return g.SparkPool[i]; }
  void FillPool();  // every slot live, far from any edge

  RecordingDevice dev;
  GameState g;
};

// A live spark at rest at (x, y) in colour (r, g, b).
Spark LiveSpark(float x, float y, float vx = 0, float vy = 0, Rgb colour = {255, 255, 255});

}  // namespace tavrin::test
