// tavrin-bank build: a bank from a UTF-8 source, the romaji made from the
// readings, and nothing written unless all of it is good.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bank/build.h"
#include "bank/romaji.h"
#include "bank/text.h"
#include "datafiles/cp932.h"
#include "datafiles/question_bank.h"

namespace tavrin::bank {
namespace {

// Reads a fixture as raw bytes; a file that cannot be opened yields an empty string, which the
// caller's ASSERT_FALSE(source.empty()) turns into a clear failure.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TAVRIN_SOURCE_DIR) + "/tests/tools/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Formats findings one per line as "line: message", to be streamed into assertion failures so a
// failing test shows everything the build reported.
std::string Listing(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += std::to_string(f.line) + ": " + f.message + "\n";
  return out;
}

// Dereferences the decode result without checking it, so it is only given text the test itself
// controls.
std::u32string U(const std::string& utf8) { return *DecodeUtf8(utf8); }

// The source's lines that hold questions, split at the tabs.
struct Line {
  std::u32string genre, question, reading;
};
// Rebuilds, independently of BuildBank, the list of question lines, so the loaded bank can be
// compared field by field. CR is stripped first so CRLF sources compare equal, and lines starting
// with '#' or '@' are skipped as comments and directives.
std::vector<Line> QuestionLines(const std::string& source) {
  std::vector<Line> out;
  std::size_t from = 0;
  while (from < source.size()) {
    std::size_t lf = source.find('\n', from);
    std::string line = source.substr(from, lf - from);
    from = lf + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    // Each kept line is taken to have two tabs: a is the first, b the second.
    std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
    // For "g\tq\tきゅう", a is 1 and b is 3, giving genre "g", question "q" and reading "きゅう"
    // (everything after b).
    out.push_back({U(line.substr(0, a)), U(line.substr(a + 1, b - a - 1)), U(line.substr(b + 1))});
  }
  return out;
}

// Builds the fixture, checks the bytes, then loads them with the game's own reader, so a bank that
// builds but reads back differently fails here.
TEST(BankBuild, RoundTripsTheSourceThroughTheGamesReader) {
  std::string source = Fixture("bank_source.txt");
  ASSERT_FALSE(source.empty());
  BuildResult built = BuildBank(source);
  ASSERT_TRUE(built.ok) << Listing(built.findings);
  EXPECT_TRUE(built.findings.empty()) << Listing(built.findings);

  // The built bytes must also pass the checker with nothing to report.
  CheckReport report = CheckBank(built.bank, "mondai.txt");
  EXPECT_TRUE(report.findings.empty());

  auto g = std::make_unique<GameState>();
  LoadQuestionBankBytes(*g, built.bank, "mondai.txt");
  std::vector<Line> lines = QuestionLines(source);
  // Record 0 holds the title, as the next line shows, so the reader has one record more than there
  // are question lines, and source question k is record k + 1.
  ASSERT_EQ(g->RecordCount, static_cast<int>(lines.size()) + 1);
  EXPECT_EQ(g->QuestionText[0], U"タイピングの試験");
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Names the question in every failure inside the loop, so a mismatch points at its source
    // line.
    SCOPED_TRACE(EncodeUtf8(lines[k].question));
    EXPECT_EQ(g->GenreText[k + 1], lines[k].genre);
    EXPECT_EQ(g->QuestionText[k + 1], lines[k].question);
    // Romaji is recomputed from the reading and must match what the reader decoded from the bank.
    RomajiResult romaji = ReadingToRomaji(lines[k].reading);
    ASSERT_TRUE(romaji.ok());
    EXPECT_EQ(EncodeUtf8(g->RomajiText[k + 1]), romaji.romaji);
  }
  // A few lines spelt out, so the fixture shows what a source becomes.
  EXPECT_EQ(g->RomajiText[1], U"konnnichiha");
  // The indices are record numbers, so record 1 is the fixture's first question line.
  EXPECT_EQ(g->RomajiText[3], U"macchano aisu");
  EXPECT_EQ(g->RomajiText[5], U"vaiorinto thi-kappu");
  EXPECT_EQ(g->RomajiText[7], U"jr yamanotesenha 30eki");
  EXPECT_EQ(g->RomajiText[8], U"[hai],soudesu.");
}

// Traces the layout: the @first text, the title, an empty line, then genre, question and romaji
// per question, each encoded as CP932 and ended with CRLF.
TEST(BankBuild, WritesTheHeaderAndEveryLineWithCrLf) {
  BuildResult built = BuildBank("@first\tfirst line\n@title\tたいとる\nジャンル\t問題\tもんだい\n");
  ASSERT_TRUE(built.ok) << Listing(built.findings);
  EXPECT_EQ(built.bank, "first line\r\n" + *EncodeCp932(U"たいとる") + "\r\n\r\n" +
                            *EncodeCp932(U"ジャンル") + "\r\n" + *EncodeCp932(U"問題") +
                            "\r\nmondai\r\n");
}

// The BOM is dropped, CRLF is accepted, and blank or space-only lines are skipped. "#\tx\ty"
// counts as a comment despite its tabs, leaving one question.
TEST(BankBuild, TakesAByteOrderMarkCrLfCommentsAndBlankLines) {
  BuildResult built =
      BuildBank("\xEF\xBB\xBF# note\r\n@first\tab\r\n\r\n  \r\n@title\tT\r\n#\tx\ty\r\ng\tq\tきゅう\r\n");
  ASSERT_TRUE(built.ok) << Listing(built.findings);
  ASSERT_EQ(built.questions.size(), 1u);
  EXPECT_EQ(built.questions[0].romaji, "kyuu");
  EXPECT_EQ(built.bank, "ab\r\nT\r\n\r\ng\r\nq\r\nkyuu\r\n");
}

// name becomes the test name; line is the expected source line, counted from 1; message is a
// substring the finding must contain.
struct BadSource {
  const char* name;
  std::string source;
  int line;
  const char* message;
};

class BadSourceTest : public ::testing::TestWithParam<BadSource> {};

// Passes if any Error finding matches both line and substring, so extra findings do not fail the
// case; a failed build must also leave the bank empty.
TEST_P(BadSourceTest, WritesNothingAndNamesTheSourceLine) {
  BuildResult built = BuildBank(GetParam().source);
  EXPECT_FALSE(built.ok);
  EXPECT_TRUE(built.bank.empty());
  bool found = false;
  for (const Finding& f : built.findings) {
    found |= f.severity == Severity::Error && f.line == GetParam().line &&
             f.message.find(GetParam().message) != std::string::npos;
  }
  EXPECT_TRUE(found) << "expected line " << GetParam().line << ": " << GetParam().message
                     << "\ngot:\n" << Listing(built.findings);
}

const std::string kHead = "@first\tfirst line\n@title\tたいとる\n";

std::string ManyQuestions(int n) {
  std::string s = kHead;
  for (int i = 0; i < n; ++i) s += "g\tq" + std::to_string(i) + "\tきゅう\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(Sources, BadSourceTest, ::testing::Values(
    BadSource{"NoFirst", "@title\tT\ng\tq\tきゅう\n", 1, "no @first"},
    BadSource{"NoTitle", "@first\tab\ng\tq\tきゅう\n", 1, "no @title"},
    BadSource{"ShortFirst", "@first\tx\n@title\tT\ng\tq\tきゅう\n", 1, "fewer than two characters"},
    BadSource{"TitleTwice", kHead + "@title\tT\ng\tq\tきゅう\n", 3, "given twice (first at line 2)"},
    BadSource{"DirectiveAfterQuestion", "@first\tab\ng\tq\tきゅう\n@title\tT\n", 3, "comes after a question"},
    BadSource{"UnknownDirective", kHead + "@genre\tg\ng\tq\tきゅう\n", 3, "unknown directive @genre"},
    BadSource{"DirectiveWithoutTab", kHead + "@title T\n", 3, "@title is followed by a tab"},
    BadSource{"TwoFields", kHead + "g\tq\n", 3, "this line has 2 fields"},
    BadSource{"FourFields", kHead + "g\tq\tきゅう\tx\n", 3, "this line has 4 fields"},
    BadSource{"EmptyGenre", kHead + "\tq\tきゅう\n", 3, "genre is empty"},
    BadSource{"Kanji", kHead + "g\tq\tきゅう\ng\tq\t漢字\n", 4, "'漢' (U+6F22) has no romaji"},
    BadSource{"NotCp932", kHead + "g\tヷ\tきゅう\n", 3, "'ヷ' (U+30F7), which code page 932"},
    BadSource{"Emoji", kHead + "g😀\tq\tきゅう\n", 3, "genre holds '😀' (U+1F600)"},
    BadSource{"YenSign", kHead + "g\t¥100\tきゅう\n", 3, "read as '\\' (U+005C)"},
    BadSource{"NotUtf8", kHead + "g\tq\t\x82\xa0\n", 3, "not UTF-8"},
    BadSource{"StrayCr", kHead + "g\tq\rx\tきゅう\n", 3, "carriage return"},
    // What check finds in the built bank is told at the source line.
    BadSource{"QuestionTooWide", kHead + "g\tq\tきゅう\ng\t" + std::string(41, 'q') + "\tきゅう\n", 4,
              "at most 40 fit"},
    BadSource{"RomajiTooWide", kHead + "g\tq\t" + std::string(81, 'a') + "\n", 3, "at most 80 fit"},
    BadSource{"TooManyQuestions", ManyQuestions(999), 2 + 999, "completes question 999"},
    BadSource{"NoQuestion", kHead + "# nothing yet\n", 3, "holds no question"}),
    [](const ::testing::TestParamInfo<BadSource>& p) { return std::string(p.param.name); });

TEST(BankBuild, NamesEveryBadLineAtOnce) {
  BuildResult built = BuildBank(kHead + "g\tq\t漢\ng\tq\n\tq\tきゅう\ng\tq\tきゅう\n");
  EXPECT_FALSE(built.ok);
  std::vector<int> lines;
  for (const Finding& f : built.findings) lines.push_back(f.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 4, 5})) << Listing(built.findings);
}

// A line the tool spells reads two ways in free romaji where ん meets a vowel
// (kanni, かんい or かんに); that is known, and not told for every such line.
TEST(BankBuild, TellsNothingOfLinesThatReadTwoWays) {
  // ん followed by a vowel or y is written nn: かんい becomes "kanni" and ほんや becomes "honnya", with
  // no finding for either.
  BuildResult built = BuildBank(kHead + "g\tq\tかんい\ng\tq\tほんや\n");
  EXPECT_TRUE(built.ok) << Listing(built.findings);
  EXPECT_TRUE(built.findings.empty()) << Listing(built.findings);
  ASSERT_EQ(built.questions.size(), 2u);
  EXPECT_EQ(built.questions[0].romaji, "kanni");
  EXPECT_EQ(built.questions[1].romaji, "honnya");
}

TEST(BankBuild, KeepsTheBankWhenThereAreOnlyWarnings) {
  BuildResult built = BuildBank("@first\tab\n@title\t" + std::string(30, 'T') + "\ng\tq\tきゅう\n");
  EXPECT_TRUE(built.ok) << Listing(built.findings);
  EXPECT_FALSE(built.bank.empty());
  ASSERT_EQ(built.findings.size(), 1u);
  EXPECT_EQ(built.findings[0].severity, Severity::Warning);
  EXPECT_EQ(built.findings[0].line, 2);
}

}  // namespace
}  // namespace tavrin::bank
