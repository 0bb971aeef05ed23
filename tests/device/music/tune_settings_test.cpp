// The music volume at the game's master volumes, and the synthesiser's gain
// that follows it.

#include "device/music/tune_settings.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(MusicVolume, HundredthsOfADecibelBelowTheLoudestSetting) {
  struct Case {
    int hundredthsOfDb, volume;
  };
  const Case cases[] = {
      {968, 128},    // the loudest setting plays at full volume
      {768, 102},    // 2 dB quieter: 128 * 10^-0.1 = 101.7
      {368, 64},     // 6 dB: half the amplitude (64.15)
      {-1032, 13},   // 20 dB: a tenth (12.8)
      {2000, 128},   // louder than the loudest is clamped
      {-20000, 0},   // far below is silence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MixerVolumeFor(c.hundredthsOfDb), c.volume) << c.hundredthsOfDb;
    // The synthesiser's gain: 1.2 at full volume, scaled with the volume.
    EXPECT_FLOAT_EQ(MusicGainFor(c.hundredthsOfDb), 1.2f * c.volume / 128) << c.hundredthsOfDb;
  }
}

}  // namespace
}  // namespace tavrin
