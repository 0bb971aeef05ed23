// SdlDevice's tunes and effects on SDL's dummy audio driver (which mixes in
// real time into nothing): the tune cache, repeats, stops, the master volume
// and the effects' fixed channels; and the mixer's volume and play count for
// the game's master volume and repeats.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "device/sdl_backend.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

// Writes v most significant byte first, the byte order of MIDI's chunk lengths.
void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
// Writes the low `bytes` bytes of v least significant first, the byte order of RIFF/WAVE fields.
void PutLittle(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A standard MIDI file holding one note for about ten seconds, so it is
// still playing when the test looks.
std::string LongTune() {
  // Each event follows a variable-length delta time. 0x8F 0x00 is (0x0F << 7) | 0 = 1920 ticks,
  // which is 20 beats at 96 ticks a beat, and 10 seconds at MIDI's default 120 beats a minute.
  std::string track = {
      '\x00', '\x90', '\x3C', '\x40',           // note on at once
      '\x8F', '\x00', '\x80', '\x3C', '\x40',   // note off 1920 ticks later
      '\x00', '\xFF', '\x2F', '\x00'};          // end of track
  // The header chunk's body is 6 bytes.
  std::string file = "MThd";
  PutBig32(file, 6);
  file += std::string("\x00\x00\x00\x01\x00\x60", 6);  // format 0, one track, 96 ticks a beat
  file += "MTrk";
  // The track chunk's length is the 13 event bytes.
  PutBig32(file, static_cast<std::uint32_t>(track.size()));
  return file + track;
}

// A second of a 16-bit mono tone.
std::string ToneWav() {
  // 22050 samples at 22050 a second make one second.
  const int rate = 22050, samples = rate;
  std::string data;
  for (int i = 0; i < samples; ++i) {
    // A 440 Hz sine with a peak of 8000, well within the 16-bit range.
    const auto s = static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    // Casting to uint16 keeps the two's-complement bits, so a negative sample is written as its
    // signed 16-bit value.
    PutLittle(data, static_cast<std::uint16_t>(s), 2);
  }
  std::string file = "RIFF";
  // The RIFF size counts "WAVE" (4 bytes), the fmt chunk (8 + 16) and the data chunk's 8-byte
  // header, hence 36 plus the samples.
  PutLittle(file, static_cast<std::uint32_t>(36 + data.size()), 4);
  file += "WAVEfmt ";
  PutLittle(file, 16, 4);
  PutLittle(file, 1, 2);         // PCM
  PutLittle(file, 1, 2);         // mono
  PutLittle(file, rate, 4);
  // 22050 samples × 2 bytes of one mono 16-bit sample.
  PutLittle(file, rate * 2, 4);  // bytes a second
  PutLittle(file, 2, 2);         // block align
  PutLittle(file, 16, 2);        // bits
  file += "data";
  // 22050 samples × 2 bytes = 44100.
  PutLittle(file, static_cast<std::uint32_t>(data.size()), 4);
  return file + data;
}

class SdlSound : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("long.mid", LongTune());
    // The same bytes under a second name, so tests can tell two tunes apart only by their paths.
    folder.Write("long2.mid", LongTune());
    folder.Write("tone.wav", ToneWav());
    // A text file and the WAV give files that are no tunes.
    folder.Write("notes.txt", "not a tune at all\r\n");
    dev.CreateMusicPerformance();
  }
  // The data folder path and the name are joined as they are.
  std::string Data(const char* name) const { return folder.DataPath() + name; }

  // Declared before dev, so the folder is created before the device and removed after it.
  test::TempProgramFolder folder;  // a copy of the shipped data folder
  SdlDevice dev;
};

TEST_F(SdlSound, EveryShippedTuneAndEffectLoads) {
  EXPECT_TRUE(Mix_HasMusicDecoder("FLUIDSYNTH")) << "tunes play through FluidSynth";
  for (const char* tune : {"title.mid", "BGM.MID", "BGM2.MID"}) {
    // The shipped files come from the copied data folder.
    const Tune handle = dev.LoadTune(Data(tune));
    EXPECT_NO_THROW(dev.PlayTune(handle)) << tune;
    EXPECT_NE(dev.TuneMusic(handle), nullptr) << tune << " read by the mixer";
  }
  // Effects are loaded only after the sound device is opened, in every test here.
  dev.OpenSoundDevice();
  for (const char* effect : {"ok_01.wav", "ok_02.wav", "miss.wav", "ready.wav", "go.wav"}) {
    EXPECT_NO_THROW(dev.LoadEffect(Data(effect))) << effect;
  }
}

TEST_F(SdlSound, LoadingAPathAgainGivesTheSameTuneWithoutReloading) {
  const Tune first = dev.LoadTune(Data("long.mid"));
  const Tune second = dev.LoadTune(Data("long2.mid"));
  EXPECT_NE(first, kNoHandle);
  // Two paths to identical files still give two different tunes.
  EXPECT_NE(first, second);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(dev.LoadTune(Data("long.mid")), first);
    EXPECT_EQ(dev.LoadTune(Data("long2.mid")), second);
  }
  // Ten further loads of the two paths add nothing.
  EXPECT_EQ(dev.LoadedTunes(), 2u);
}

TEST_F(SdlSound, TheMixerReadsATuneWhenPlayedAndKeepsOnlyTheLastOneRead) {
  const Tune a = dev.LoadTune(Data("long.mid"));
  const Tune b = dev.LoadTune(Data("long2.mid"));
  // ReadTunes counts tunes held by the mixer, and LoadTune adds none.
  EXPECT_EQ(dev.ReadTunes(), 0u) << "loading checks the file and reads nothing yet";
  dev.PlayTune(a);
  EXPECT_EQ(dev.ReadTunes(), 1u);
  // Kept to show that playing the tune again reuses the same mixer music.
  const Mix_Music* first = dev.TuneMusic(a);
  dev.PlayTune(a);
  dev.PlayTune(dev.LoadTune(Data("long.mid")));
  EXPECT_EQ(dev.TuneMusic(a), first) << "played again, read once";
  dev.PlayTune(b);
  // Playing b drops a's mixer music, so the count stays at one.
  EXPECT_EQ(dev.ReadTunes(), 1u) << "one synthesiser at a time";
  EXPECT_EQ(dev.TuneMusic(a), nullptr);
  EXPECT_TRUE(dev.MusicPlaying());
  // Playing a again reads it anew and drops b in turn.
  dev.PlayTune(a);
  EXPECT_NE(dev.TuneMusic(a), nullptr) << "read again";
  EXPECT_EQ(dev.TuneMusic(b), nullptr);
  EXPECT_TRUE(dev.MusicPlaying());
}

TEST_F(SdlSound, ATuneThatCannotBeLoadedFailsNamingItsFile) {
  // A missing file, a text file and a WAV must each throw DeviceFailure naming the file, and none
  // of them may count as loaded.
  for (const char* name : {"missing.mid", "notes.txt", "tone.wav"}) {
    try {
      dev.LoadTune(Data(name));
      ADD_FAILURE() << name << " loaded";
    } catch (const DeviceFailure& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(dev.LoadedTunes(), 0u);
}

TEST_F(SdlSound, ATunePlaysItsRepeatsPlusOneAndStopsAtOnce) {
  const Tune tune = dev.LoadTune(Data("long.mid"));
  // 999 repeats ask for 1000 plays.
  dev.SetRepeats(tune, 999);
  const TunePlaying playing = dev.PlayTune(tune);
  EXPECT_NE(playing, kNoHandle);
  EXPECT_TRUE(dev.MusicPlaying());
  EXPECT_EQ(dev.LastPlayCount(), 1000);

  dev.StopTune(tune, playing);
  EXPECT_FALSE(dev.MusicPlaying());
  // A second stop with the same handles must not throw.
  EXPECT_NO_THROW(dev.StopTune(tune, playing)) << "stopping a stopped tune does nothing";

  dev.SetRepeats(tune, 0);
  dev.PlayTune(tune);
  EXPECT_EQ(dev.LastPlayCount(), 1) << "repeat count 0 plays once";
  EXPECT_TRUE(dev.MusicPlaying());
}

TEST_F(SdlSound, StoppingAnotherTuneLeavesThePlayingOneAlone) {
  const Tune a = dev.LoadTune(Data("long.mid"));
  const Tune b = dev.LoadTune(Data("long2.mid"));
  const TunePlaying first = dev.PlayTune(a);
  const TunePlaying second = dev.PlayTune(b);  // replaces the first: one tune at a time
  EXPECT_NE(first, second);
  // a's handle pair does not match the tune now playing, so b plays on.
  dev.StopTune(a, first);
  EXPECT_TRUE(dev.MusicPlaying());
  // An empty pair of handles matches nothing playing.
  dev.StopTune(kNoHandle, kNoHandle);
  EXPECT_TRUE(dev.MusicPlaying());
  dev.StopTune(b, second);
  EXPECT_FALSE(dev.MusicPlaying());
}

TEST_F(SdlSound, MasterVolumeSetsTheMusicVolume) {
  dev.SetMasterVolume(768);
  // See MixerVolumeFor below: 768 hundredths give 102.
  EXPECT_EQ(dev.MusicVolume(), 102);
  dev.PlayTune(dev.LoadTune(Data("long.mid")));
  // Changing the volume while a tune plays updates the mixer's music volume too.
  dev.SetMasterVolume(968);
  EXPECT_EQ(dev.MusicVolume(), 128);
}

TEST_F(SdlSound, ClosingTheMusicStopsAndForgetsEveryTune) {
  const Tune tune = dev.LoadTune(Data("long.mid"));
  dev.PlayTune(tune);
  dev.CloseMusic();
  EXPECT_FALSE(dev.MusicPlaying());
  EXPECT_EQ(dev.LoadedTunes(), 0u);
  // The handle from before CloseMusic no longer names a loaded tune.
  EXPECT_THROW(dev.PlayTune(tune), DeviceFailure);
}

TEST_F(SdlSound, EachEffectHasItsOwnChannelAndNeverOverlapsItself) {
  dev.OpenSoundDevice();
  std::vector<EffectBuffer> effects;
  // Five loads of one file give five separate effects on channels 0 to 4, in load order.
  for (int i = 0; i < 5; ++i) effects.push_back(dev.LoadEffect(Data("tone.wav")));
  // An argument of -1 queries the channel count without changing it.
  ASSERT_GE(Mix_AllocateChannels(-1), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dev.EffectChannel(effects[i]), i);

  dev.RestartEffect(effects[0]);
  dev.RestartEffect(effects[0]);
  dev.RestartEffect(effects[0]);
  // Three restarts of one effect leave only its own channel 0 playing.
  EXPECT_EQ(Mix_Playing(-1), 1) << "a restart cuts the effect's last playing off";
  EXPECT_EQ(Mix_GetChunk(0), dev.EffectSound(effects[0]));

  dev.RestartEffect(effects[3]);
  EXPECT_EQ(Mix_Playing(-1), 2) << "different effects sound together";
  EXPECT_EQ(Mix_GetChunk(3), dev.EffectSound(effects[3]));
  EXPECT_EQ(Mix_GetChunk(0), dev.EffectSound(effects[0]));
}

TEST_F(SdlSound, AnEffectThatCannotBeLoadedFailsNamingItsFile) {
  dev.OpenSoundDevice();
  try {
    dev.LoadEffect(Data("missing.wav"));
    ADD_FAILURE() << "loaded";
  } catch (const DeviceFailure& e) {
    EXPECT_NE(std::string(e.what()).find("missing.wav"), std::string::npos) << e.what();
  }
  // Handle 42 was never returned by LoadEffect.
  EXPECT_THROW(dev.RestartEffect(42), DeviceFailure);
}

TEST(SdlMixerVolume, HundredthsOfADecibelBelowTheLoudestSetting) {
  struct Case {
    int hundredthsOfDb, volume;
  };
  // The cases follow 128 × 10^((h − 968) / 2000) rounded to the nearest whole number: h 368 is 6
  // dB down, 10^-0.3 ≈ 0.501, giving 64.
  const Case cases[] = {
      {968, 128},    // the loudest setting plays at full volume
      {768, 102},    // 2 dB quieter: 128 * 10^-0.1 = 101.7
      {368, 64},     // 6 dB: half the amplitude (64.15)
      {-1032, 13},   // 20 dB: a tenth (12.8)
      {2000, 128},   // louder than the loudest is clamped
      {-20000, 0},   // far below is silence
  };
  // At −20000 the factor is about 10^-10.5, which rounds to 0.
  for (const Case& c : cases) EXPECT_EQ(MixerVolumeFor(c.hundredthsOfDb), c.volume) << c.hundredthsOfDb;
}

TEST(SdlPlayCount, ATunePlaysItsRepeatsPlusOne) {
  // The play count is always the repeat count plus one.
  EXPECT_EQ(PlayCountFor(0), 1);
  EXPECT_EQ(PlayCountFor(1), 2);
  EXPECT_EQ(PlayCountFor(999), 1000);
}

}  // namespace
}  // namespace tavrin
