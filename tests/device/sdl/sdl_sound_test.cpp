// SdlDevice's tunes and effects on SDL's dummy audio driver: the tunes through
// our synthesiser and the mixer's music hook (what each tune sounds like, one
// pass or a loop, silence without synthesis, the master volume), the music
// start-up failing under the music dialog, and the effects' fixed channels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/music/midi_tune.h"
#include "device/sdl/sdl_backend.h"
#include "device/sdl/sdl_sound.h"
#include "shell/form1.h"
#include "support/files.h"
#include "support/game_harness.h"
#include "support/signal.h"

namespace tavrin {
namespace {

using test::Rms;

void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
void PutLittle(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A standard MIDI file of one track holding the given events.
std::string MidiFile(const std::string& track) {
  std::string file = "MThd";
  PutBig32(file, 6);
  file += std::string("\x00\x00\x00\x01\x00\x60", 6);  // format 0, one track, 96 ticks a beat
  file += "MTrk";
  PutBig32(file, static_cast<std::uint32_t>(track.size()));
  return file + track;
}

// One note for about ten seconds, so it is still playing when the test looks.
std::string LongTune() {
  return MidiFile(std::string{'\x00', '\x90', '\x3C', '\x40',          // note on at once
                              '\x8F', '\x00', '\x80', '\x3C', '\x40',  // note off 1920 ticks later
                              '\x00', '\xFF', '\x2F', '\x00'});        // end of track
}

// A good header over a track that breaks off in its second message.
std::string BrokenBodyTune() {
  return MidiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x10', '\x3C', '\x40', '\x00', '\xFF'});
}

// A second of a 16-bit mono tone.
std::string ToneWav() {
  const int rate = 22050, samples = rate;
  std::string data;
  for (int i = 0; i < samples; ++i) {
    const auto s = static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    PutLittle(data, static_cast<std::uint16_t>(s), 2);
  }
  std::string file = "RIFF";
  PutLittle(file, static_cast<std::uint32_t>(36 + data.size()), 4);
  file += "WAVEfmt ";
  PutLittle(file, 16, 4);
  PutLittle(file, 1, 2);         // PCM
  PutLittle(file, 1, 2);         // mono
  PutLittle(file, rate, 4);
  PutLittle(file, rate * 2, 4);  // bytes a second
  PutLittle(file, 2, 2);         // block align
  PutLittle(file, 16, 2);        // bits
  file += "data";
  PutLittle(file, static_cast<std::uint32_t>(data.size()), 4);
  return file + data;
}

bool AllZero(const std::vector<std::int16_t>& s) {
  return std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; });
}

class SdlSound : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("long.mid", LongTune());
    folder.Write("long2.mid", LongTune());
    folder.Write("tone.wav", ToneWav());
    folder.Write("notes.txt", "not a tune at all\r\n");
    folder.Write("broken.mid", BrokenBodyTune());
    dev.OpenMusic();
  }
  std::string Data(const char* name) const { return folder.DataPath() + name; }

  test::TempProgramFolder folder;  // a copy of the shipped data folder
  SdlDevice dev;
};

// The music as the mixer takes it: the test takes the hook off the mixer and
// calls it itself, a second of audio at a time, so nothing depends on the
// pace of SDL's audio thread.
class SdlMusic : public SdlSound {
 protected:
  void SetUp() override {
    SdlSound::SetUp();
    synth = dev.MusicSynthesiser();
    ASSERT_NE(synth, nullptr);
    ASSERT_EQ(Mix_GetMusicHookData(), synth) << "the synthesiser is the mixer's music";
    Mix_HookMusic(nullptr, nullptr);  // waits for a hook call under way to end
  }
  // Frames of interleaved stereo through the hook, in the mixer's chunks.
  std::vector<std::int16_t> Mix(double seconds) {
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(seconds * Rate()));
    for (std::size_t at = 0; at < out.size(); at += 2048) {
      const std::size_t n = std::min<std::size_t>(2048, out.size() - at);
      MixMusic(synth, reinterpret_cast<Uint8*>(out.data() + at), static_cast<int>(n * 2));
    }
    return out;
  }
  double Seconds(const char* tune) {
    return static_cast<double>(ReadMidiTune(test::ReadFile(Data(tune)), Rate()).frames) / Rate();
  }
  int Rate() const { return synth->SampleRate(); }
  Tune Start(const char* tune, int repeats) {
    const Tune handle = dev.LoadTune(Data(tune));
    dev.SetRepeats(handle, repeats);
    dev.PlayTune(handle);
    return handle;
  }

  Synthesiser* synth = nullptr;
};

TEST_F(SdlMusic, EveryShippedTuneSoundsThroughTheHook) {
  for (const char* tune : {"title.mid", "BGM.MID", "BGM2.MID"}) {
    Start(tune, 0);
    const std::vector<std::int16_t> first = Mix(2);
    EXPECT_GT(Rms(first), 32768 * 0.05) << tune << " is (nearly) silent";
    EXPECT_GT(Rms(first, 0, 2 * static_cast<std::size_t>(Rate()) / 10), 32768 * 0.01) << tune << " does not sound from its start";
    EXPECT_TRUE(dev.MusicPlaying()) << tune;
  }
}

TEST_F(SdlMusic, TheTitleTunePlaysOnceThenFallsSilentWithoutSynthesis) {
  const double length = Seconds("title.mid");
  Start("title.mid", 0);
  Mix(length - 0.5);
  EXPECT_TRUE(dev.MusicPlaying());
  EXPECT_EQ(synth->Pass(), 0);
  Mix(1);
  EXPECT_FALSE(dev.MusicPlaying()) << "played once";
  // Its last notes and the reverb die away, then the synthesiser rests.
  const std::vector<std::int16_t> tail = Mix(5);
  EXPECT_FALSE(synth->Sounding());
  EXPECT_TRUE(AllZero(std::vector<std::int16_t>(tail.end() - 2 * Rate(), tail.end())));
  const std::uint64_t calls = synth->SynthesisCalls();
  EXPECT_TRUE(AllZero(Mix(3)));
  EXPECT_EQ(synth->SynthesisCalls(), calls) << "silence runs no synthesis";
}

TEST_F(SdlMusic, AGameTuneLoopsWithoutAPause) {
  const double length = Seconds("BGM.MID");
  Start("BGM.MID", 999);
  Mix(length - 0.5);
  EXPECT_EQ(synth->Pass(), 0);
  const std::vector<std::int16_t> across = Mix(1);
  EXPECT_TRUE(dev.MusicPlaying());
  EXPECT_EQ(synth->Pass(), 1) << "the second pass has begun";
  // Every 10 ms around the loop point sounds.
  const std::size_t tenMs = 2 * static_cast<std::size_t>(Rate()) / 100;
  for (std::size_t at = 0; at + tenMs <= across.size(); at += tenMs) {
    EXPECT_GT(Rms(across, at, at + tenMs), 32768 * 0.01) << "quiet " << at / 2 << " frames into the second";
  }
}

TEST_F(SdlMusic, SilenceRunsNoSynthesis) {
  EXPECT_TRUE(AllZero(Mix(1))) << "before any tune";
  EXPECT_EQ(synth->SynthesisCalls(), 0u);

  const Tune tune = Start("BGM.MID", 999);
  EXPECT_FALSE(AllZero(Mix(1)));
  const std::uint64_t calls = synth->SynthesisCalls();
  EXPECT_GT(calls, 0u);
  dev.StopTune(tune, kNoHandle);  // BGMSTOP: the tune stops at once, tails and all
  EXPECT_FALSE(synth->Sounding());
  EXPECT_TRUE(AllZero(Mix(3))) << "name entry, the ranking screen: silence";
  EXPECT_EQ(synth->SynthesisCalls(), calls);
}

TEST_F(SdlMusic, TheMasterVolumeStepsTwoDecibelsUp) {
  // Each playing starts on a reset synthesiser, so the two differ in level alone.
  dev.SetMasterVolume(768);
  EXPECT_EQ(dev.MusicVolume(), 102);
  Start("BGM2.MID", 999);
  const double quiet = Rms(Mix(3));
  dev.SetMasterVolume(968);
  EXPECT_EQ(dev.MusicVolume(), 128);
  Start("BGM2.MID", 999);
  const double loud = Rms(Mix(3));
  EXPECT_NEAR(20 * std::log10(loud / quiet), 20 * std::log10(128.0 / 102.0), 0.05);
}

TEST_F(SdlSound, LoadingAPathAgainGivesTheSameTuneWithoutReloading) {
  const Tune first = dev.LoadTune(Data("long.mid"));
  const Tune second = dev.LoadTune(Data("long2.mid"));
  EXPECT_NE(first, kNoHandle);
  EXPECT_NE(first, second);
  folder.Remove("long.mid");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(dev.LoadTune(Data("long.mid")), first) << "not read again";
    EXPECT_EQ(dev.LoadTune(Data("long2.mid")), second);
  }
  EXPECT_EQ(dev.LoadedTunes(), 2u);
}

TEST_F(SdlSound, ATuneThatCannotBeLoadedFailsNamingItsFile) {
  for (const char* name : {"missing.mid", "notes.txt", "tone.wav", "broken.mid"}) {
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
  dev.SetRepeats(tune, 999);
  const TunePlaying playing = dev.PlayTune(tune);
  EXPECT_NE(playing, kNoHandle);
  EXPECT_TRUE(dev.MusicPlaying());

  dev.StopTune(tune, playing);
  EXPECT_FALSE(dev.MusicPlaying());
  EXPECT_NO_THROW(dev.StopTune(tune, playing)) << "stopping a stopped tune does nothing";

  dev.SetRepeats(tune, 0);
  dev.PlayTune(tune);
  EXPECT_TRUE(dev.MusicPlaying());
}

TEST_F(SdlSound, StoppingAnotherTuneLeavesThePlayingOneAlone) {
  const Tune a = dev.LoadTune(Data("long.mid"));
  const Tune b = dev.LoadTune(Data("long2.mid"));
  const TunePlaying first = dev.PlayTune(a);
  const TunePlaying second = dev.PlayTune(b);  // replaces the first: one tune at a time
  EXPECT_NE(first, second);
  dev.StopTune(a, first);
  EXPECT_TRUE(dev.MusicPlaying());
  dev.StopTune(kNoHandle, kNoHandle);
  EXPECT_TRUE(dev.MusicPlaying());
  dev.StopTune(b, second);
  EXPECT_FALSE(dev.MusicPlaying());
}

TEST_F(SdlSound, ClosingTheMusicStopsAndForgetsEveryTune) {
  const Tune tune = dev.LoadTune(Data("long.mid"));
  dev.PlayTune(tune);
  dev.CloseMusic();
  EXPECT_FALSE(dev.MusicPlaying());
  EXPECT_EQ(dev.MusicSynthesiser(), nullptr);
  EXPECT_EQ(Mix_GetMusicHookData(), nullptr) << "the hook is off before the synthesiser goes";
  EXPECT_EQ(dev.LoadedTunes(), 0u);
  EXPECT_THROW(dev.PlayTune(tune), DeviceFailure);
}

TEST(SdlSoundFont, TheFirstSoundfontThatLoadsIsTaken) {
  test::TempProgramFolder folder;
  folder.Write("fake.sf2", "RIFF....sfbk but nothing more");
  SdlDevice dev({}, {"/nonexistent/TimGM6mb.sf2", folder.DataPath() + "fake.sf2", DefaultSoundFonts().front()});
  dev.OpenMusic();
  ASSERT_NE(dev.MusicSynthesiser(), nullptr);
  EXPECT_EQ(dev.MusicSynthesiser()->SoundFont(), DefaultSoundFonts().front());
}

// The real start-up on the SDL backend: a tune whose body is broken, or no
// soundfont at all, ends the program at the music start-up with the music
// dialog, before any window is shown.
struct MusicFailure {
  const char* name;
  const char* brokenTune;  // replaced by a good header over a broken body; none: no soundfont
  const char* named;       // what the report on standard error names
};

std::ostream& operator<<(std::ostream& os, const MusicFailure& c) { return os << c.name; }

class MusicStartUp : public testing::TestWithParam<MusicFailure> {};

TEST_P(MusicStartUp, FailsUnderTheMusicDialog) {
  test::TempProgramFolder folder;
  std::vector<std::string> soundFonts = DefaultSoundFonts();
  if (GetParam().brokenTune) {
    folder.Write(GetParam().brokenTune, BrokenBodyTune());
  } else {
    soundFonts = {folder.DataPath() + "none.sf2", folder.DataPath() + "neither.sf2"};
  }
  SdlDevice dev({}, soundFonts);
  Form1 form(dev, folder.Path());
  testing::internal::CaptureStderr();
  const std::optional<int> ended = form.Start();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ended, 1);
  EXPECT_NE(report.find(kMusicTrapTitle), std::string::npos) << report;
  EXPECT_EQ(report.find(kGeneralTrapTitle), std::string::npos) << report;
  EXPECT_NE(report.find(GetParam().named), std::string::npos) << report;
  EXPECT_EQ(dev.Window(), nullptr) << "no window before the music start-up is through";
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicStartUp,
                         testing::Values(MusicFailure{"BrokenTitleTune", "title.mid", "title.mid"},
                                         MusicFailure{"BrokenSecondGameTune", "BGM2.MID", "BGM2.MID"},
                                         MusicFailure{"NoSoundfont", nullptr, "neither.sf2"}),
                         [](const testing::TestParamInfo<MusicFailure>& p) { return std::string(p.param.name); });

TEST_F(SdlSound, EachEffectHasItsOwnChannelAndNeverOverlapsItself) {
  dev.OpenSoundDevice();
  std::vector<EffectBuffer> effects;
  for (int i = 0; i < 5; ++i) effects.push_back(dev.LoadEffect(Data("tone.wav")));
  ASSERT_GE(Mix_AllocateChannels(-1), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dev.EffectChannel(effects[i]), i);

  dev.RestartEffect(effects[0]);
  dev.RestartEffect(effects[0]);
  dev.RestartEffect(effects[0]);
  EXPECT_EQ(Mix_Playing(-1), 1) << "a restart cuts the effect's last playing off";
  EXPECT_EQ(Mix_GetChunk(0), dev.EffectSound(effects[0]));

  dev.RestartEffect(effects[3]);
  EXPECT_EQ(Mix_Playing(-1), 2) << "different effects sound together";
  EXPECT_EQ(Mix_GetChunk(3), dev.EffectSound(effects[3]));
  EXPECT_EQ(Mix_GetChunk(0), dev.EffectSound(effects[0]));
}

TEST_F(SdlSound, EveryShippedEffectLoads) {
  dev.OpenSoundDevice();
  for (const char* effect : {"ok_01.wav", "ok_02.wav", "miss.wav", "ready.wav", "go.wav"}) {
    EXPECT_NO_THROW(dev.LoadEffect(Data(effect))) << effect;
  }
}

TEST_F(SdlSound, AnEffectThatCannotBeLoadedFailsNamingItsFile) {
  dev.OpenSoundDevice();
  try {
    dev.LoadEffect(Data("missing.wav"));
    ADD_FAILURE() << "loaded";
  } catch (const DeviceFailure& e) {
    EXPECT_NE(std::string(e.what()).find("missing.wav"), std::string::npos) << e.what();
  }
  EXPECT_THROW(dev.RestartEffect(42), DeviceFailure);
}

}  // namespace
}  // namespace tavrin
