// Each cue and what it does to the sound devices.

#include <gtest/gtest.h>

#include "device/recording/recording_device.h"
#include "sound/cues.h"

namespace tavrin {
namespace {

class Cues : public ::testing::Test {
 protected:
  RecordingDevice dev;
  GameState g;
  void SetUp() override {
    g.Dx = &dev;
    g.DataPath = std::string(TAVRIN_SOURCE_DIR) + "/data/";
    // Each entry's member pointer names the GameState buffer its loaded file goes into. The log is
    // then cleared, so tests see only the cues' own calls.
    for (const EffectFile& effect : kEffectFiles) g.*effect.buffer = dev.LoadEffect(g.DataPath + effect.file);
    dev.ClearLog();
  }
};

TEST_F(Cues, EffectsRestartTheirOwnBuffer) {
  struct Case {
    void (*cue)(GameState&);
    const char* file;
  };
  for (const Case& c : {Case{PlayReady, "ready.wav"}, Case{PlayGo, "go.wav"},
                        Case{PlayMiss, "miss.wav"}}) {
    dev.ClearLog();
    c.cue(g);
    // Each cue restarts only its own buffer and makes no other sound call.
    EXPECT_EQ(dev.SoundTrail(), std::vector<std::string>{std::string("RestartEffect ") + c.file});
  }
}

TEST_F(Cues, PlayOkPicksABufferFromOneRandomNumber) {
  // Draws below 0.5 pick ok_01 and draws from 0.5 up pick ok_02. Each PlayOK call takes exactly
  // one draw, as the count of 4 shows.
  dev.QueueRandom({0.0f, 0.4999f, 0.5f, 0.9999f});
  for (int i = 0; i < 4; ++i) PlayOK(g);
  EXPECT_EQ(dev.SoundTrail(), (std::vector<std::string>{
                                  "RestartEffect ok_01.wav", "RestartEffect ok_01.wav",
                                  "RestartEffect ok_02.wav", "RestartEffect ok_02.wav"}));
  EXPECT_EQ(dev.RandomsDrawn(), 4);
}

TEST_F(Cues, TunesLoadSetRepeatsAndPlay) {
  BgmTitle(g);
  BGMSTOP(g);
  BgmGame(g);
  BgmGame2(g);
  BGMSTOP(g);
  // The volume change to 968 is logged between the stop of BGM.MID and the load of BGM2.MID.
  BGMSTOP(g);  // a second stop stops the same, already stopped tune
  EXPECT_EQ(dev.SoundTrail(),
            (std::vector<std::string>{
                "LoadTune title.mid", "SetRepeats title.mid 0", "PlayTune title.mid",
                "StopTune title.mid",
                "LoadTune BGM.MID", "SetRepeats BGM.MID 999", "PlayTune BGM.MID",
                "StopTune BGM.MID", "SetMasterVolume 968",
                "LoadTune BGM2.MID", "SetRepeats BGM2.MID 999", "PlayTune BGM2.MID",
                "StopTune BGM2.MID", "StopTune BGM2.MID"}));
  auto stops = dev.CallsOf(Op::StopTune);
  ASSERT_EQ(stops.size(), 4u);
  // The third and fourth stops carry the same value, so the repeated stop targets the tune already
  // stopped.
  EXPECT_EQ(stops[2].value, stops[3].value) << "the same playing is stopped twice";
}

}  // namespace
}  // namespace tavrin
