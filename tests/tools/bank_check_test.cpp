// tavrin-bank check: every problem of a bank named with its line, as the game
// would read the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bank/check.h"
#include "datafiles/data_file_error.h"
#include "datafiles/question_bank.h"
#include "support/game_harness.h"

namespace tavrin::bank {
namespace {

using test::BankBytes;
using test::Cp932;

// Joins n copies of the text, giving an empty string when n is zero or less; the tests use it to
// build lines exactly at or one past a limit, so Repeat("あ", 17) is 17 characters, one more than
// the 16 a genre may have.
std::string Repeat(const std::string& utf8, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

// A good bank of two questions, lines 4-6 and 7-9.
std::vector<std::string> GoodLines() {
  return {"テスト用", "たいとる", "", "ジャンル", "問題文", "mondaibunn", "ジャンル二", "二つ目",
          "hutatsume"};
}

// Counts lines from 1, so the line must be from 1 to 9; the one replaced line is still encoded by
// BankBytes like the others.
std::string WithLine(int line, const std::string& utf8) {
  auto lines = GoodLines();
  lines[line - 1] = utf8;
  return BankBytes(lines);
}

// Bytes of the good bank with the line end of one line replaced.
std::string WithEnding(int line, const std::string& ending) {
  // Every line is encoded to CP932 and ends with CR LF except the chosen one, which gets the given
  // ending instead; WithEnding(9, "") gives a file whose last line has no line end.
  std::string out;
  auto lines = GoodLines();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    out += Cp932(lines[i]) + (i + 1 == line ? ending : "\r\n");
  }
  return out;
}

// The good bank with one line replaced by raw bytes.
std::string WithRawLine(int line, const std::string& raw) {
  // The raw bytes go in without Cp932 encoding, so a test can place bytes that are not valid CP932
  // while every line, the raw one included, still ends with CR LF.
  std::string out;
  auto lines = GoodLines();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    out += (i + 1 == line ? raw : Cp932(lines[i])) + "\r\n";
  }
  return out;
}

std::string Questions(int n) {
  std::vector<test::Question> qs;
  for (int i = 0; i < n; ++i) qs.push_back({"ジャンル", "問題" + std::to_string(i), "mondai"});
  return BankBytes("たいとる", qs);
}

// True when some finding has exactly this severity and line and its message contains part anywhere
// as a substring, so a test can name just the telling words of a message.
bool Has(const CheckReport& r, Severity severity, int line, const std::string& part) {
  for (const Finding& f : r.findings) {
    if (f.severity == severity && f.line == line && f.message.find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Prints errors as "line: message" and marks warnings and notes with a label; it is used only as
// the failure text of an assertion.
std::string Listing(const CheckReport& r) {
  std::string out;
  for (const Finding& f : r.findings) {
    out += std::to_string(f.line) + (f.severity == Severity::Error     ? ": "
                                     : f.severity == Severity::Warning ? ": warning: "
                                                                       : ": note: ") +
           f.message + "\n";
  }
  return out;
}

// A bank with no findings must also have an empty refusal, and the summary is counted from the
// bank's question and romaji lines.
TEST(BankCheck, PassesAGoodBankAndSumsItUp) {
  CheckReport r = CheckBank(BankBytes(GoodLines()), "mondai.txt");
  EXPECT_TRUE(r.findings.empty()) << Listing(r);
  EXPECT_TRUE(r.refusal.empty());
  EXPECT_EQ(r.summary.questions, 2);
  EXPECT_EQ(r.summary.genres, 2);
  EXPECT_EQ(r.summary.longestQuestion, 3);
  EXPECT_EQ(r.summary.longestQuestionLine, 5);  // the first of the longest
  EXPECT_EQ(r.summary.longestRomaji, 10);
  EXPECT_EQ(r.summary.longestRomajiLine, 6);
}

// The name becomes the test's name through NameOf, so each name must be unique within its
// instantiation and made only of letters and digits.
struct Broken {
  const char* name;
  std::string bytes;
  int line;
  const char* message;  // part of the error on that line
};

class BrokenBank : public ::testing::TestWithParam<Broken> {};

std::string NameOf(const ::testing::TestParamInfo<Broken>& info) { return info.param.name; }

// A broken bank must give at least one error, and one of its errors must fall on the expected line
// and contain the expected words; other findings may come with it.
TEST_P(BrokenBank, IsRefusedWithTheLineOfTheProblem) {
  CheckReport r = CheckBank(GetParam().bytes, "mondai.txt");
  EXPECT_GT(r.Errors(), 0);
  EXPECT_TRUE(Has(r, Severity::Error, GetParam().line, GetParam().message))
      << "expected line " << GetParam().line << ": " << GetParam().message << "\ngot:\n"
      << Listing(r);
}

INSTANTIATE_TEST_SUITE_P(Problems, BrokenBank, ::testing::Values(
    Broken{"Undecodable", WithRawLine(5, Cp932("問") + "\x80"), 5, "byte 0x80 at byte 3"},
    Broken{"BrokenCharacter", WithRawLine(5, "\x82\x20"), 5, "byte 0x82 at byte 1"},
    Broken{"Utf8File", "テスト用\r\nたいとる\r\n\r\nジャンル\r\n問題\r\nmondai\r\n", 1, "looks like UTF-8"},
    Broken{"BareLf", WithEnding(5, "\n"), 5, "LF alone"},
    Broken{"BareCr", WithEnding(5, "\r"), 5, "CR alone"},
    Broken{"CrAloneThenEmptyLine", Cp932("テスト用\r\nたいとる\r\n\r\nジャンル\r\r\nmondai\r\n"), 5,
           "nothing to remove"},
    Broken{"NoFinalCrLf", WithEnding(9, ""), 9, "does not end with CR LF"},
    Broken{"ShortFirstLine", WithLine(1, "x"), 1, "fewer than two characters"},
    Broken{"LongTitle", WithLine(2, Repeat("あ", 254)), 2, "title is 254 characters"},
    Broken{"TooManyQuestions", Questions(999), 3 + 3 * 999, "completes question 999"},
    Broken{"QuestionOver255", WithLine(5, Repeat("a", 256)), 5, "over 255"},
    Broken{"QuestionWiderThanScreen", WithLine(5, Repeat("問", 41)), 5, "at most 40 fit"},
    Broken{"RomajiOver255", WithLine(6, Repeat("a", 256)), 6, "over 255"},
    Broken{"RomajiWiderThanScreen", WithLine(6, Repeat("a", 81)), 6, "at most 80 fit"},
    Broken{"GenreWiderThanScreen", WithLine(4, Repeat("あ", 17)), 4, "at most 16 fit"},
    Broken{"RomajiNotAscii", WithLine(6, "mondaiぶん"), 6, "'ぶ' (U+3076), which a player cannot type"},
    Broken{"RomajiTab", WithLine(6, "mon\tdai"), 6, "U+0009, which a player cannot type"},
    Broken{"RomajiCapital", WithLine(6, "Mondai"), 6, "capital 'M'"},
    Broken{"RomajiLeadingSpace", WithLine(6, " mondai"), 6, "begins with a space"},
    Broken{"RomajiTrailingSpace", WithLine(6, "mondai "), 6, "ends with a space"},
    Broken{"EmptyGenre", WithLine(4, ""), 4, "genre line is empty"},
    Broken{"EmptyQuestion", WithLine(5, ""), 5, "question text is empty"},
    Broken{"EmptyRomaji", WithLine(6, ""), 6, "romaji line is empty"},
    Broken{"ControlInQuestion", WithLine(5, "問\x1b題"), 5, "control character U+001B"},
    Broken{"NoQuestion", BankBytes({"テスト用", "たいとる", ""}), 3, "holds no question"},
    Broken{"Empty", "", 1, "empty"},
    Broken{"IncompleteLastQuestion", BankBytes(GoodLines()) + Cp932("ジャンル\r\n問題\r\n"), 10,
           "do not make a whole question"}),
    NameOf);

INSTANTIATE_TEST_SUITE_P(Shifts, BrokenBank, ::testing::Values(
    // A blank line between two questions: the next genre is empty and the
    // rest of the bank is read one line on.
    Broken{"BlankLineBetweenQuestions",
           BankBytes({"テスト用", "たいとる", "", "ジャンル", "問題文", "mondai", "", "ジャンル二",
                      "二つ目", "hutatsume"}),
           7, "genre line is empty"},
    Broken{"BlankLineShiftsRomaji",
           BankBytes({"テスト用", "たいとる", "", "ジャンル", "問題文", "mondai", "", "ジャンル二",
                      "二つ目", "hutatsume"}),
           9, "'二' (U+4E8C), which a player cannot type (only printable ASCII); an extra or missing line"},
    // Lines ending with LF alone hold no record for the game at all.
    Broken{"AllLf", "ab\nti\n\ng\nq\nr\n", 6, "holds no question"}),
    NameOf);

// Each of these lines sits at its limit: a first line of two characters, a title of 23 (one more
// gives a warning, below), a genre of 16, a question of 40 wide characters and a romaji line of
// 80.
TEST(BankCheck, LinesJustInsideTheLimitsPass) {
  std::vector<std::string> lines = {"ab", Repeat("あ", 23), "", Repeat("あ", 16), Repeat("問", 40),
                                    Repeat("a", 80)};
  CheckReport r = CheckBank(BankBytes(lines), "mondai.txt");
  EXPECT_TRUE(r.findings.empty()) << Listing(r);

  CheckReport most = CheckBank(Questions(998), "mondai.txt");
  EXPECT_EQ(most.Errors(), 0) << Listing(most);
  EXPECT_EQ(most.summary.questions, 998);
}

// Too long a title only warns from 24 characters up to 253; at 254 it is an error (LongTitle
// above).
TEST(BankCheck, ATitleTooLongToDrawLargeIsOnlyAWarning) {
  CheckReport r = CheckBank(WithLine(2, Repeat("あ", 24)), "mondai.txt");
  EXPECT_EQ(r.Errors(), 0) << Listing(r);
  EXPECT_TRUE(Has(r, Severity::Warning, 2, "draws it at 19 points")) << Listing(r);

  CheckReport longest = CheckBank(WithLine(2, Repeat("あ", 253)), "mondai.txt");
  EXPECT_EQ(longest.Errors(), 0) << Listing(longest);
  EXPECT_TRUE(Has(longest, Severity::Warning, 2, "draws it at 2 points")) << Listing(longest);
}

TEST(BankCheck, WarnsOfAQuestionGivenTwice) {
  auto lines = GoodLines();
  lines[7] = lines[4];
  lines[8] = lines[5];
  CheckReport r = CheckBank(BankBytes(lines), "mondai.txt");
  EXPECT_EQ(r.Errors(), 0) << Listing(r);
  EXPECT_TRUE(Has(r, Severity::Warning, 8, "as line 5")) << Listing(r);
}

TEST(BankCheck, WarnsOfARomajiLineFreeRomajiCannotReadBack) {
  // A single n before a y and no vowel is neither ん nor a kana of the n row;
  // in a free game the line keeps the standard judgement.
  CheckReport r = CheckBank(WithLine(9, "hutatsumehony"), "mondai.txt");
  // Columns count from 1: in "hutatsumehony" the n is column 12 and the y column 13. The test
  // expects exactly one warning, so this line must raise nothing else.
  EXPECT_EQ(r.Errors(), 0) << Listing(r);
  EXPECT_EQ(r.Warnings(), 1) << Listing(r);
  EXPECT_TRUE(Has(r, Severity::Warning, 9,
                  "free romaji cannot read the line back into kana, so a free game judges it as a "
                  "standard game does: the single n at column 12 comes before 'y'"))
      << Listing(r);

  // In "sky" the 'k' is column 2; the warning is about letters free romaji cannot read back, which
  // is a different case from the single n.
  CheckReport letters = CheckBank(WithLine(6, "sky"), "mondai.txt");
  EXPECT_TRUE(Has(letters, Severity::Warning, 6, "'k' at column 2 and 'y' after it")) << Listing(letters);
}

TEST(BankCheck, NotesALineFreeRomajiReadsTwoWays) {
  CheckReport r = CheckBank(WithLine(9, "konnichiha honya"), "mondai.txt");
  EXPECT_EQ(r.Errors(), 0) << Listing(r);
  EXPECT_EQ(r.Warnings(), 0) << Listing(r);
  // One note names both places: the n at column 3 of "konnichiha" starts "nni", and the n at
  // column 14 (after the space at 11) starts "nya". Notes are not warnings, so the warning count
  // stays 0.
  EXPECT_EQ(r.Notes(), 1) << Listing(r);
  EXPECT_TRUE(Has(r, Severity::Note, 9,
                  "free romaji reads the line in two ways and takes the spellings of both: 'nni' at column 3 "
                  "as んい (as an input method reads it) or as んに; 'nya' at column 14 as にゃ (as an input "
                  "method reads it) or as んや"))
      << Listing(r);
  // Lines that read one way, a single n at the end among them, have nothing
  // to tell.
  for (const char* line : {"hutatsumehon", "hon desu", "konnnichiha", "kan'i", "hon'ya"}) {
    CheckReport plain = CheckBank(WithLine(9, line), "mondai.txt");
    EXPECT_TRUE(plain.findings.empty()) << line << ":\n" << Listing(plain);
  }
}

TEST(BankCheck, ReportsEveryProblemNotOnlyTheFirst) {
  auto lines = GoodLines();
  lines[4] = Repeat("問", 41);
  lines[8] = "HUTATSUME";
  std::string bytes = BankBytes(lines);
  bytes.insert(bytes.find("\r\n"), "\x80");  // line 1 does not decode
  CheckReport r = CheckBank(bytes, "mondai.txt");
  EXPECT_TRUE(Has(r, Severity::Error, 1, "not code page 932")) << Listing(r);
  EXPECT_TRUE(Has(r, Severity::Error, 5, "at most 40 fit")) << Listing(r);
  EXPECT_TRUE(Has(r, Severity::Error, 9, "capital 'H'")) << Listing(r);
  EXPECT_FALSE(r.refusal.empty());
}

// Whatever check passes, the game loads with the same questions; whatever
// the game refuses, check fails.
TEST(BankCheck, AgreesWithTheGamesReader) {
  // The list mixes banks the reader takes with banks it refuses: bad line ends, a missing final CR
  // LF, too many questions, bad bytes, an empty file and a file of bare CRs.
  std::vector<std::string> banks = {
      BankBytes(GoodLines()), WithEnding(5, "\n"), WithEnding(5, "\r"), WithEnding(9, ""),
      WithLine(1, "x"), WithLine(2, Repeat("あ", 254)), Questions(999), Questions(998),
      WithRawLine(5, "\x80"), WithLine(5, "問") + "\x80", "ab\r\r\r\r", "",
      Cp932("テスト用\r\nたいとる\r\n\r\nジャンル\r\r\nmondai\r\n"),
      Cp932("テスト用\r\nたいとる\r\n\r\nジャンル\r\n問題\r\nmondai")};
  for (const std::string& bytes : banks) {
    CheckReport r = CheckBank(bytes, "mondai.txt");
    auto g = std::make_unique<GameState>();
    bool loads = true;
    try {
      LoadQuestionBankBytes(*g, bytes, "mondai.txt");
    } catch (const DataFileError&) {
      loads = false;
    }
    // An empty refusal must mean exactly that the game loads the bank, so check and the game
    // refuse the same banks.
    EXPECT_EQ(loads, r.refusal.empty());
    if (!loads) {
      EXPECT_GT(r.Errors(), 0) << Listing(r);
    }
    // A bank check passes must load, and the game's RecordCount must be one more than the
    // questions check counts.
    if (r.Errors() == 0) {
      ASSERT_TRUE(loads);
      EXPECT_EQ(g->RecordCount - 1, r.summary.questions);
    }
  }
}

}  // namespace
}  // namespace tavrin::bank
