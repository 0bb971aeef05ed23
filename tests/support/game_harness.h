#pragma once
// Test support: a temporary program folder with a data folder, and a harness
// that runs Form1 on the recording backend frame by frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/recording/recording_device.h"
#include "shell/form1.h"

namespace tavrin::test {

// A program folder under /tmp holding data/ with a copy of the shipped data
// files; removed again with the object.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string DataPath() const { return path_ + "/data/"; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  void Remove(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

struct Question {
  std::string genre, question, romaji;  // UTF-8
};

// A bank file's bytes: CP932, every line ended by CR LF.
std::string BankBytes(const std::vector<std::string>& utf8Lines);
std::string BankBytes(const std::string& title, const std::vector<Question>& questions);
// rank.txt without any result.
std::string EmptyRankingBytes();
// A UTF-8 text as CP932 bytes.
std::string Cp932(const std::string& utf8);

class GameHarness {
 public:
  explicit GameHarness(std::uint32_t seed = 1, RomajiMode romaji = RomajiMode::Standard);

  TempProgramFolder folder;
  RecordingDevice dev;
  std::unique_ptr<Form1> form;

  GameState& g() { return form->State(); }
  // Start-up; the exit status if the program ended during it.
  std::optional<int> Start();
  // Runs up to n frames; the exit status once the program has ended.
  std::optional<int> Frames(int n);
  // Runs frames until the predicate holds (checked after each frame); false
  // when it did not within maxFrames or the program ended.
  bool RunUntil(const std::function<bool(GameState&)>& done, int maxFrames = 10000);
  std::optional<int> Ended() const { return ended_; }
  // The index of the frame the next Frames() call runs first.
  int NextFrame() const { return dev.Flips(); }

 private:
  std::optional<int> ended_;
};

}  // namespace tavrin::test
