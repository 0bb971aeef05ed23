/*
 * Makes a throwaway program folder holding copies of the source tree's data files, encodes test
 * banks and an empty ranking as CP932 bytes, and drives Form1 frame by frame on a recording
 * device. The harness keeps the exit status returned by Start or by a frame; once it is set,
 * Frames and RunUntil run no further frames.
 */
#include "support/game_harness.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "datafiles/cp932.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace tavrin::test {

TempProgramFolder::TempProgramFolder() {
  std::string pattern = (fs::temp_directory_path() / "tavrin-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in pattern in place, so pattern then holds the created folder's
  // name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::create_directory(path_ + "/data");
  // Only regular files are copied; any subfolders of data are left out.
  for (const auto& entry : fs::directory_iterator(std::string(TAVRIN_SOURCE_DIR) + "/data")) {
    if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), path_ + "/data/" + entry.path().filename().string());
    }
  }
}

TempProgramFolder::~TempProgramFolder() {
  std::error_code ignored;
  // Owner permissions go back on data/ first, since a test may have removed them and remove_all
  // could not empty the folder without them; errors are ignored so destruction cannot throw.
  fs::permissions(path_ + "/data", fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempProgramFolder::Write(const std::string& name, const std::string& bytes) const {
  WriteFile(DataPath() + name, bytes);
}

std::string TempProgramFolder::Read(const std::string& name) const { return ReadFile(DataPath() + name); }

void TempProgramFolder::Remove(const std::string& name) const {
  std::error_code ignored;
  fs::remove_all(DataPath() + name, ignored);
}

bool TempProgramFolder::Exists(const std::string& name) const {
  return fs::exists(DataPath() + name);
}

std::string Cp932(const std::string& utf8) {
  auto bytes = EncodeCp932(FromUtf8(utf8));
  if (!bytes) throw std::runtime_error("not encodable as CP932: " + utf8);
  return *bytes;
}

std::string BankBytes(const std::vector<std::string>& utf8Lines) {
  std::string out;
  // Every line, the last included, ends in CR LF.
  for (const std::string& line : utf8Lines) out += Cp932(line) + "\r\n";
  return out;
}

std::string BankBytes(const std::string& title, const std::vector<Question>& questions) {
  // A fixed first line, the title and a blank line, then three lines per question: genre,
  // question, romaji.
  std::vector<std::string> lines = {"テスト用の問題集", title, ""};
  for (const Question& q : questions) {
    lines.push_back(q.genre);
    lines.push_back(q.question);
    lines.push_back(q.romaji);
  }
  return BankBytes(lines);
}

std::string EmptyRankingBytes() {
  // "B", then 40 lines that hold only a comma.
  std::string out = "B\r\n";
  for (int i = 0; i < 40; ++i) out += ",\r\n";
  return out;
}

GameHarness::GameHarness(std::uint32_t seed, RomajiMode romaji) : dev(seed) {
  form = std::make_unique<Form1>(dev, folder.Path(), romaji);
}

std::optional<int> GameHarness::Start() {
  ended_ = form->Start();
  return ended_;
}

std::optional<int> GameHarness::Frames(int n) {
  // Stops after n frames or at the first frame that returns an exit status, whichever comes first.
  for (int i = 0; i < n && !ended_; ++i) ended_ = form->Frame();
  return ended_;
}

bool GameHarness::RunUntil(const std::function<bool(GameState&)>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !ended_; ++i) {
    ended_ = form->Frame();
    // The predicate is never asked after the frame that ended the program, so an ending counts as
    // false.
    if (!ended_ && done(g())) return true;
  }
  return false;
}

}  // namespace tavrin::test
