#pragma once
// The game's one synthesiser: FluidSynth with one soundfont, made at the
// music start-up and kept for the program's life, and the tunes read then,
// played by our own sequencer so that every message lands on its frame and a
// looping tune starts its next pass on the frame after its last.
//
// Threads: the game thread starts, stops and sets the gain; the audio thread
// renders. One lock covers both, held by the audio thread for one render.
// Nothing here reads a file or allocates once the tunes are in.

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "device/music/midi_tune.h"
#include "device/music/soundfont_subset.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace tavrin {

struct SynthesiserSettings {
  int sampleRate = 44100;
  int polyphony = 256;  // voices sounding at once
  bool reverb = true;
  bool chorus = true;
};

// The presets a tune needs from a soundfont: those its notes sound on, and
// those FluidSynth would play instead were they missing (bank 0's program,
// the piano of bank 0, the standard drum kit).
std::set<PresetId> PresetsKeptFor(const MidiTune& tune);

class Synthesiser {
 public:
  // Takes the first soundfont of the list that exists and loads. Throws
  // DeviceFailure when none does.
  Synthesiser(const std::vector<std::string>& soundFonts, const SynthesiserSettings& settings);
  ~Synthesiser();
  Synthesiser(const Synthesiser&) = delete;
  Synthesiser& operator=(const Synthesiser&) = delete;

  // Takes a tune. FluidSynth is given the soundfont again, cut down to the
  // presets of every tune taken so far (and those it falls back on), with
  // their samples read now, so that playing reads nothing. Returns the
  // tune's number, from 0.
  int AddTune(MidiTune tune);

  // Plays a tune from its start `passes` times over (1: once), at once, on a
  // reset synthesiser: anything still sounding stops.
  void Play(int tune, int passes);
  // Silence at once: the tune, its last notes and the reverb stop.
  void Stop();
  // Output level; FluidSynth's own default is 0.2.
  void SetGain(float gain);

  // The audio thread: `frames` frames of interleaved 16-bit stereo. While
  // nothing sounds, silence without running the synthesiser.
  void Render(std::int16_t* out, int frames);

  // ---- Read-back, for tests and benchmarks ------------------------------
  // A tune is between its start and the end of its last pass.
  bool Playing() const;
  // Playing, or its last notes and the reverb still dying away.
  bool Sounding() const;
  // The pass the tune is in, from 0.
  int Pass() const;
  // Calls into FluidSynth to render audio, since the start.
  std::uint64_t SynthesisCalls() const;
  // Most voices sounding at once after a render, since the last Play.
  int PeakVoices() const;
  const std::string& SoundFont() const { return soundFont_; }
  int SampleRate() const { return settings_.sampleRate; }

 private:
  void Send(const MidiMessage& m);
  bool Synthesise(std::int16_t* out, int frames);
  void EndOfTune();
  bool LoadSubset();

  SynthesiserSettings settings_;
  std::string soundFont_;
  std::unique_ptr<SoundFontFile> font_;
  std::set<PresetId> presets_;  // what the subset given to FluidSynth holds
  // Every subset given to FluidSynth, which reads them through our loader.
  std::vector<std::unique_ptr<SoundFontSubset>> subsets_;
  int fontId_ = -1;
  fluid_settings_t* fluidSettings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::vector<MidiTune> tunes_;
  std::vector<float> scratch_;  // FluidSynth's float output before conversion

  mutable std::mutex lock_;  // everything below, and every call into synth_
  int current_ = -1;             // the tune playing or last played
  std::size_t next_ = 0;         // the next message of the tune to send
  std::uint64_t position_ = 0;   // frames into the pass
  int pass_ = 0;
  int passes_ = 0;
  bool playing_ = false;
  bool sounding_ = false;
  std::uint64_t tailFrames_ = 0;  // rendered since the tune ended
  std::uint64_t synthesisCalls_ = 0;
  int peakVoices_ = 0;
};

}  // namespace tavrin
