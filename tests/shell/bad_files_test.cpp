// Data files broken the ways a user or a disk breaks them, run through the
// whole start-up on the recording backend. Each ends as the game promises: the
// error box naming the file before any window, the general dialog, or a game
// that plays on with what it read; a failure always with exit status 1 and
// the ranking file as it was. Never a crash, never a hang.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "support/game_harness.h"
#include "support/ordinary_user.h"

namespace tavrin {
namespace {

using test::BankBytes;
using test::EmptyRankingBytes;
using test::GameHarness;
using test::TempProgramFolder;

constexpr const char* kGeneralDialog =
    "作者が予期しないエラー | エラーしちゃいました。ごめんなさい。";

enum class Outcome {
  ErrorBox,           // start-up ends with the error box naming the file, no window shown
  DialogFirstFrame,   // start-up passes; the first title frame ends in the general dialog
  DialogInGame,       // the title shows; picking a question ends in the general dialog
  Plays,              // the game starts and plays a question without any message box
};

struct BadFile {
  const char* name;
  const char* file;  // the file broken
  std::function<void(const TempProgramFolder&, const char* file)> breakIt;
  Outcome outcome;
  // For ErrorBox: a word of the message, showing the file failed for the
  // reason the case means.
  const char* why = "";
  bool needsPermissions = false;
  // For Plays: what the game made of the file, checked after start-up.
  std::function<void(GameHarness&)> check = nullptr;
};

// ---- The broken files ---------------------------------------------------------

std::string TestBank() {
  return BankBytes("試験", {{"山", "富士山", "hujisan"}, {"海", "青い海", "aoiumi"}});
}

std::string WithoutCr(std::string bytes) {
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
  return bytes;
}

std::string WithoutLf(std::string bytes) {
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\n'), bytes.end());
  return bytes;
}

// The text as UTF-16 little endian with its byte order mark, as some editors
// save "Unicode".
std::string Utf16(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (char32_t c : FromUtf8(utf8)) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

std::string Utf8Bank() {
  return "テスト用の問題集\r\n試験\r\n\r\n山\r\n富士山\r\nhujisan\r\n";
}

std::string Utf8Ranking() {
  std::string out = "B\r\nたろう,\r\n300,\r\n";
  for (int cell = 2; cell < 40; ++cell) out += cell % 2 ? "0,\r\n" : ",\r\n";
  return out;
}

auto Writes(std::function<std::string()> bytes) {
  return [bytes](const TempProgramFolder& folder, const char* file) {
    folder.Write(file, bytes());
  };
}

void MakeDirectory(const TempProgramFolder& folder, const char* file) {
  folder.Remove(file);
  std::filesystem::create_directory(folder.DataPath() + file);
}

// A pipe in the file's place: nothing ever writes to it.
void MakeFifo(const TempProgramFolder& folder, const char* file) {
  folder.Remove(file);
  ::mkfifo((folder.DataPath() + file).c_str(), 0644);
}

void MakeUnreadable(const TempProgramFolder& folder, const char* file) {
  ::chmod((folder.DataPath() + file).c_str(), 0);
}

// Just past the 16 MiB that a data file may hold.
std::string Huge(const std::string& start) {
  std::string bytes = start;
  bytes.resize((16u << 20) + 1, 'a');
  return bytes;
}

// The header and 999 questions: the line break after the last completes a
// 1000th record.
std::string BankOf1000Records() {
  return BankBytes("千", std::vector<test::Question>(999, {"g", "q", "r"}));
}

const BadFile kBadFiles[] = {
    // The question bank.
    {"BankEmpty", "mondai.txt", Writes([] { return std::string(); }), Outcome::DialogFirstFrame},
    // No CR: every character lands in the first line, and the title's size
    // divides by zero on the first title frame.
    {"BankWithLfLineEnds", "mondai.txt", Writes([] { return WithoutCr(TestBank()); }),
     Outcome::DialogFirstFrame},
    // CR alone: the empty third line is one CR, with nothing to remove.
    {"BankWithCrLineEnds", "mondai.txt", Writes([] { return WithoutLf(TestBank()); }),
     Outcome::ErrorBox, "line 3"},
    // CR alone and no empty line: every line after the first loses its first
    // character, and the game plays on with what is left.
    {"BankWithCrLineEndsAndNoEmptyLine", "mondai.txt",
     Writes([] { return std::string("header\rTitle\rx\rgenre\rquestion\rhujisan\r"); }),
     Outcome::Plays, "", false,
     [](GameHarness& h) {
       EXPECT_EQ(h.g().QuestionText[0], U"itle");
       EXPECT_EQ(h.g().RomajiText[1], U"ujisan");
     }},
    {"BankInUtf8", "mondai.txt", Writes(Utf8Bank), Outcome::ErrorBox, "Shift_JIS"},
    {"BankInUtf16", "mondai.txt", Writes([] { return Utf16(Utf8Bank()); }), Outcome::ErrorBox,
     "Shift_JIS"},
    // Cut inside the double-byte character 験 of the title.
    {"BankCutInsideACharacter", "mondai.txt",
     Writes([] { return TestBank().substr(0, TestBank().find(test::Cp932("験")) + 1); }),
     Outcome::ErrorBox, "Shift_JIS"},
    // Cut before its last line break: the last question is never counted.
    {"BankCutBeforeTheLastLineBreak", "mondai.txt",
     Writes([] { return TestBank().substr(0, TestBank().size() - 2); }), Outcome::Plays, "", false,
     [](GameHarness& h) { EXPECT_EQ(h.g().RecordCount, 2); }},
    // Cut inside the header: no question, and no game can be chosen.
    {"BankCutInsideTheHeader", "mondai.txt",
     Writes([] { return test::Cp932("テスト用の問題集\r\n試験"); }), Outcome::Plays, "", false,
     [](GameHarness& h) { EXPECT_EQ(h.g().RecordCount, 0); }},
    {"BankLargerThan16MiB", "mondai.txt", Writes([] { return Huge(TestBank()); }),
     Outcome::ErrorBox, "16 MiB"},
    {"BankIsADirectory", "mondai.txt", MakeDirectory, Outcome::ErrorBox, "not a regular file"},
    {"BankIsAPipe", "mondai.txt", MakeFifo, Outcome::ErrorBox, "not a regular file"},
    {"BankUnreadable", "mondai.txt", MakeUnreadable, Outcome::ErrorBox, "cannot open", true},
    {"BankOf1000Records", "mondai.txt", Writes(BankOf1000Records), Outcome::ErrorBox, "1000th"},
    {"BankWithAOneCharacterFirstLine", "mondai.txt",
     Writes([] { return BankBytes({"x", "試験", "", "山", "富士山", "hujisan"}); }),
     Outcome::ErrorBox, "first line"},
    {"BankWithATitleOf254", "mondai.txt",
     Writes([] { return BankBytes(std::string(254, 'T'), {{"山", "富士山", "hujisan"}}); }),
     Outcome::ErrorBox, "title"},
    // A romaji line of 256 characters does not fit its byte once it is picked.
    {"BankWithARomajiLineOf256", "mondai.txt",
     Writes([] { return BankBytes("試験", {{"山", "富士山", std::string(256, 'a')}}); }),
     Outcome::DialogInGame},

    // The ranking file.
    {"RankingEmpty", "rank.txt", Writes([] { return std::string(); }), Outcome::ErrorBox,
     "40th comma"},
    {"RankingWith39Commas", "rank.txt",
     Writes([] { return EmptyRankingBytes().substr(0, EmptyRankingBytes().size() - 3); }),
     Outcome::ErrorBox, "40th comma"},
    // Two commas on one line: the cell between them has no CR LF to remove.
    {"RankingWithAShortCell", "rank.txt",
     Writes([] { return "B\r\n,," + EmptyRankingBytes().substr(6); }), Outcome::ErrorBox,
     "line 3"},
    {"RankingWithLfLineEnds", "rank.txt", Writes([] { return WithoutCr(EmptyRankingBytes()); }),
     Outcome::ErrorBox, "CR LF"},
    {"RankingWithCrLineEnds", "rank.txt", Writes([] { return WithoutLf(EmptyRankingBytes()); }),
     Outcome::ErrorBox, "CR LF"},
    {"RankingInUtf8", "rank.txt", Writes(Utf8Ranking), Outcome::ErrorBox, "Shift_JIS"},
    {"RankingInUtf16", "rank.txt", Writes([] { return Utf16(Utf8Ranking()); }),
     Outcome::ErrorBox, "Shift_JIS"},
    {"RankingCutAtLine20", "rank.txt",
     Writes([] { return EmptyRankingBytes().substr(0, 3 + 19 * 3); }), Outcome::ErrorBox,
     "40th comma"},
    // Cut right after the 40th comma: nothing after it is ever read.
    {"RankingCutAfterTheLastComma", "rank.txt",
     Writes([] { return EmptyRankingBytes().substr(0, EmptyRankingBytes().size() - 2); }),
     Outcome::Plays, "", false, [](GameHarness& h) { EXPECT_EQ(h.g().Rank20Acc[4].value, U"0"); }},
    {"RankingLargerThan16MiB", "rank.txt", Writes([] { return Huge(EmptyRankingBytes()); }),
     Outcome::ErrorBox, "16 MiB"},
    {"RankingIsADirectory", "rank.txt", MakeDirectory, Outcome::ErrorBox, "not a regular file"},
    {"RankingUnreadable", "rank.txt", MakeUnreadable, Outcome::ErrorBox, "cannot open", true},
};

// ---- The test -------------------------------------------------------------------

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

// The ranking file's bytes, or a mark when it is not a regular file.
std::string RankingContents(const TempProgramFolder& folder) {
  if (!std::filesystem::is_regular_file(folder.DataPath() + "rank.txt")) return "(not a file)";
  return folder.Read("rank.txt");
}

class BrokenDataFile : public ::testing::TestWithParam<BadFile> {};

// Chooses the practice game, confirms a name and plays on for a few seconds.
std::optional<int> StartAPracticeGame(GameHarness& h) {
  h.Frames(2);
  h.dev.PressEnter();
  h.Frames(1);
  h.dev.Type("a");
  h.dev.Advance(25);
  h.dev.PressEnter();
  return h.Frames(400);
}

TEST_P(BrokenDataFile, EndsAsTheGamePromises) {
  const BadFile& c = GetParam();
  GameHarness h;
  if (std::string(c.file) != "mondai.txt") h.folder.Write("mondai.txt", TestBank());
  c.breakIt(h.folder, c.file);
  const std::string rankBefore = RankingContents(h.folder);

  switch (c.outcome) {
    case Outcome::ErrorBox: {
      // Root reads through permissions: where they matter, the start-up runs
      // as an ordinary user, the folders on the way opened to others for it.
      if (c.needsPermissions) {
        for (const std::string& folder : {h.folder.Path(), h.folder.DataPath()}) ::chmod(folder.c_str(), 0755);
      }
      auto startUp = [&] {
        const auto status = h.Start();
        const auto errors = h.dev.CallsOf(Op::ReportError);
        return "status " + std::to_string(status.value_or(-1)) + ", " + std::to_string(errors.size()) +
               " error box, " + std::to_string(h.dev.CallsOf(Op::ShowWarning).size()) + " dialog, " +
               std::to_string(h.dev.CallsOf(Op::ShowWindow).size()) + " window: " +
               (errors.empty() ? "" : errors[0].detail);
      };
      const std::string report = c.needsPermissions ? test::AsOrdinaryUser(startUp) : startUp();
      const std::string expected = "status 1, 1 error box, 0 dialog, 0 window: ";
      EXPECT_EQ(report.substr(0, expected.size()), expected) << "reported before any window";
      EXPECT_NE(report.find(c.file, expected.size()), std::string::npos) << report;
      EXPECT_NE(report.find(c.why, expected.size()), std::string::npos) << report;
      break;
    }
    case Outcome::DialogFirstFrame: {
      ASSERT_EQ(h.Start(), std::nullopt);
      EXPECT_EQ(h.Frames(1), 1);
      auto boxes = h.dev.CallsOf(Op::ShowWarning);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].detail, kGeneralDialog);
      EXPECT_TRUE(h.dev.CallsOf(Op::Release).empty()) << "no ShutDown after the dialog";
      break;
    }
    case Outcome::DialogInGame: {
      ASSERT_EQ(h.Start(), std::nullopt);
      EXPECT_EQ(StartAPracticeGame(h), 1);
      EXPECT_EQ(h.g().ScreenState, Screen::NextQuestion) << "the pick is what fails";
      auto boxes = h.dev.CallsOf(Op::ShowWarning);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].detail, kGeneralDialog);
      break;
    }
    case Outcome::Plays: {
      ASSERT_EQ(h.Start(), std::nullopt);
      if (c.check) c.check(h);
      EXPECT_EQ(StartAPracticeGame(h), std::nullopt);
      EXPECT_TRUE(h.dev.CallsOf(Op::ShowWarning).empty());
      EXPECT_TRUE(h.dev.CallsOf(Op::ReportError).empty());
      break;
    }
  }
  EXPECT_TRUE(h.dev.CallsOf(Op::GiveBackDisplay).empty()) << "no ShutDown";
  EXPECT_EQ(RankingContents(h.folder), rankBefore) << "the rankings are never written";
}

INSTANTIATE_TEST_SUITE_P(DataFiles, BrokenDataFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tavrin
