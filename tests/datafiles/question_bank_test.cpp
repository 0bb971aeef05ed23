// The question bank reader, on the worked example and the files a bank
// author can get wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "datafiles/cp932.h"
#include "datafiles/question_bank.h"
#include "device/recording/recording_device.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

using test::Cp932;

struct Loaded {
  // GameState is held through a pointer, so a Loaded can be returned by move.
  std::unique_ptr<GameState> g = std::make_unique<GameState>();
  std::string error;
};

// An empty error means the load succeeded. Only a DataFileError is caught; any other exception
// escapes and fails the test.
Loaded Load(const std::string& bytes) {
  Loaded out;
  try {
    LoadQuestionBankBytes(*out.g, bytes, "mondai.txt");
  } catch (const DataFileError& e) {
    out.error = e.what();
  }
  return out;
}

std::string U8(const std::u32string& s) { return ToUtf8(s); }

TEST(QuestionBank, WorkedExampleLoadsOneQuestion) {
  const std::string file = Cp932("12345\r\nタイトルの例です\r\n\r\nことわざ\r\n猿も木から落ちる\r\nsarumokikaraotiru\r\n");
  Loaded l = Load(file);
  ASSERT_EQ(l.error, "");
  GameState& g = *l.g;
  // The count includes record 0, which holds the header, so one question makes 2.
  EXPECT_EQ(g.RecordCount, 2);
  // TitleLen counts characters plus two: the eight characters of this title give 10, "T" gives 3
  // and a 253-character title gives 255.
  EXPECT_EQ(g.TitleLen, 10);
  // Record 0's genre is the first line without its first two characters: "12345" becomes "345".
  EXPECT_EQ(U8(g.GenreText[0]), "345");
  EXPECT_EQ(U8(g.QuestionText[0]), "タイトルの例です");
  EXPECT_EQ(U8(g.RomajiText[0]), "");
  EXPECT_EQ(U8(g.GenreText[1]), "ことわざ");
  EXPECT_EQ(U8(g.QuestionText[1]), "猿も木から落ちる");
  EXPECT_EQ(U8(g.RomajiText[1]), "sarumokikaraotiru");
  // The open record is neither trimmed nor counted.
  EXPECT_EQ(U8(g.GenreText[2]), "\r\n") << "the open record is neither trimmed nor counted";

  // Without the final CR LF the question is read but never counted.
  Loaded cut = Load(file.substr(0, file.size() - 2));
  ASSERT_EQ(cut.error, "");
  EXPECT_EQ(cut.g->RecordCount, 1);
  // The unterminated romaji keeps the line break that came before it.
  EXPECT_EQ(U8(cut.g->RomajiText[1]), "\r\nsarumokikaraotiru");
}

struct BankCase {
  const char* name;
  std::string bytes;
  int recordCount;      // -1: loading fails
  int titleLen;
  const char* errorPart;  // part of the failure message
};

std::string Records(int questions) {
  // A two-character first line, a five-character title (TitleLen 7) and the blank line. Each
  // question adds three CR LF lines.
  std::string out = "ab\r\ntitle\r\n\r\n";
  for (int i = 0; i < questions; ++i) out += "g\r\nq\r\nr\r\n";
  return out;
}

class BankCases : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankCases, LoadOrFailAsTheGameDoes) {
  const BankCase& c = GetParam();
  Loaded l = Load(c.bytes);
  if (c.recordCount < 0) {
    EXPECT_NE(l.error.find(c.errorPart), std::string::npos) << l.error;
    EXPECT_NE(l.error.find("mondai.txt"), std::string::npos) << l.error;
  } else {
    EXPECT_EQ(l.error, "");
    EXPECT_EQ(l.g->RecordCount, c.recordCount);
    EXPECT_EQ(l.g->TitleLen, c.titleLen);
  }
}

// An LF-only file or text with no CR loads zero records without failing. CR-only breaks work until
// an empty line appears. A bank of 999 questions fails, with 998 in the message, unless its last
// break is missing. Byte errors name their line.
INSTANTIATE_TEST_SUITE_P(
    Files, BankCases,
    ::testing::Values(
        BankCase{"FirstLineOfTwo", "ab\r\nT\r\n\r\ng\r\nq\r\nr\r\n", 2, 3, ""},
        BankCase{"FirstLineOfOne", "a\r\nT\r\n\r\ng\r\nq\r\nr\r\n", -1, 0, "first line"},
        BankCase{"FirstLineOfOneWithoutARecord", "a\r\nT\r\n", 0, 3, ""},
        BankCase{"LfOnly", "ab\nT\n\ng\nq\nr\n", 0, 0, ""},
        BankCase{"NoCarriageReturnAtAll", "just text", 0, 0, ""},
        BankCase{"CrOnlyWithoutEmptyLine", "ab\rTT\rxx\rgg\rqq\rrr\r", 2, 3, ""},
        BankCase{"CrOnlyWithEmptyLine", "ab\rTT\r\rgg\rqq\rrr\r", -1, 0, "line"},
        BankCase{"JapaneseTitleOfFour", Cp932("ab\r\n日本語題\r\n\r\n"), 1, 6, ""},
        BankCase{"Title253", "ab\r\n" + std::string(253, 't') + "\r\n\r\n", 1, 255, ""},
        BankCase{"Title254", "ab\r\n" + std::string(254, 't') + "\r\n\r\n", -1, 0, "title"},
        BankCase{"Questions998", Records(998), 999, 7, ""},
        BankCase{"Questions999", Records(999), -1, 0, "998"},
        BankCase{"Question999WithoutLastBreak",
                 Records(999).substr(0, Records(999).size() - 2), 999, 7, ""},
        BankCase{"NotShiftJis", "ab\r\nT\r\n\r\n\x82\r\n", -1, 0, "line 4"},
        BankCase{"TruncatedDoubleByte", "ab\r\nT\r\n\x82", -1, 0, "line 3"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(QuestionBank, ABlankLineShiftsEveryLaterRecord) {
  // The blank line after the first question opens a record with an empty genre. Each later line
  // then moves one field over: g2 becomes the question and q2 the romaji, and the count includes
  // this extra record.
  Loaded l = Load("ab\r\nT\r\n\r\ng1\r\nq1\r\nr1\r\n\r\ng2\r\nq2\r\nr2\r\n");
  ASSERT_EQ(l.error, "");
  EXPECT_EQ(l.g->RecordCount, 3);
  EXPECT_EQ(U8(l.g->GenreText[2]), "");
  EXPECT_EQ(U8(l.g->QuestionText[2]), "g2");
  EXPECT_EQ(U8(l.g->RomajiText[2]), "q2");
}

TEST(QuestionBank, CodePage932ReadsBackslashTildeAndCircledDigits) {
  // The text goes through the test's Cp932 encoder and back, so these characters must survive the
  // round trip, with the backslash kept as a backslash.
  Loaded l = Load(Cp932("ab\r\nT\r\n\r\n記号\r\n①～② \\\r\nx\r\n"));
  ASSERT_EQ(l.error, "");
  EXPECT_EQ(U8(l.g->QuestionText[1]), "①～② \\");
}

TEST(QuestionBank, MissingFileAndFolderAreNamed) {
  GameState g;
  g.BankFile = "/nonexistent-folder/data/mondai.txt";
  try {
    LoadQuestionBank(g);
    FAIL();
  } catch (const DataFileError& e) {
    // rfind at position 0 tests for a prefix: the message must begin with the full path and a
    // colon.
    EXPECT_EQ(std::string(e.what()).rfind(g.BankFile + ": ", 0), 0u) << "by its full path: " << e.what();
  }
  test::TempProgramFolder folder;
  folder.Remove("mondai.txt");
  // A folder at the bank's name must fail too, not read as an empty bank.
  std::filesystem::create_directory(folder.DataPath() + "mondai.txt");
  g.BankFile = folder.DataPath() + "mondai.txt";
  EXPECT_THROW(LoadQuestionBank(g), DataFileError) << "a folder in place of the file";
}

TEST(QuestionBank, LoadingTheShippedBankLeavesQuestions) {
  test::TempProgramFolder folder;
  GameState g;
  g.BankFile = folder.DataPath() + "mondai.txt";
  LoadQuestionBank(g);
  // The shipped bank gives at least one question beyond record 0 and, by the plus-two rule, a
  // title of at least one character.
  EXPECT_GE(g.RecordCount, 2);
  EXPECT_GT(g.TitleLen, 2);
}

}  // namespace
}  // namespace tavrin
