// One line of the history: a record comes back as it was written; a line
// torn, changed or inconsistent is skipped as damaged, another version as
// unknown, and nothing of either is taken.

#include "datafiles/history_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "datafiles/crc32.h"
#include "device/utf8.h"
#include "support/history_records.h"

namespace tavrin {
namespace {

using Kind = HistoryLineReading::Kind;
using test::Key;
using test::RecordOf;

// Only the length of this string is used. Every check is written as eight hex digits, so cutting
// this many bytes from the end of a written line leaves exactly the body the check covers.
constexpr std::size_t kCheckSuffix = std::string_view(",\"check\":\"12345678\"}").size();

// The Resigned cases below look for exact substrings of this record's line, such as "misses":4,
// "correct":62, "q":2 and "typing_ms":10000. Changing the sample can leave such a case with
// nothing to replace, and Resigned then reports the missing text.
GameRecord Sample() {
  return RecordOf(U"たろう", 10,
                  {Key(U'a', 40, 1, 38, 210), Key(U'h', 12, 3, 11, 305), Key(U' ', 9), Key(U'-', 1, 0, 1, 999)},
                  {{U'a', U's', 1}, {U'h', U'q', 2}, {U'h', 13, 1}}, 151.6, 98.73);
}

// The line without its line feed.
std::string LineOf(const GameRecord& r) {
  std::string line = HistoryLineOf(r);
  // HistoryLineOf always ends a line with '\n', and ReadHistoryLine is given the line without it.
  line.pop_back();
  return line;
}

// A line changed by replacing `from` with `to`, and given the check that
// fits what it now says: whole and unchanged as far as the check can tell.
std::string Resigned(const GameRecord& r, const std::string& from, const std::string& to) {
  std::string body = LineOf(r);
  // Drop the old check first, so the new CRC is taken over the edited body alone.
  body.resize(body.size() - kCheckSuffix);
  const auto at = body.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Only the first occurrence is replaced. If the text is missing, the body is re-signed unchanged
  // and the case would test an intact record.
  if (at != std::string::npos) body.replace(at, from.size(), to);
  char check[9];
  // Nine bytes hold the eight zero-padded hex digits plus snprintf's terminator; a CRC of 0x1f
  // gives "0000001f", the same width the writer uses.
  std::snprintf(check, sizeof check, "%08x", static_cast<unsigned>(Crc32(body)));
  return body + ",\"check\":\"" + check + "\"}";
}

TEST(Crc32, IsTheCrcOfZlibAndPng) {
  // "123456789" is the standard CRC-32 check input; an empty input gives 0 because the initial and
  // final inversions cancel.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
}

TEST(HistoryLine, ARecordComesBackAsItWasWritten) {
  // With no speed or accuracy and free romaji, the absent optional fields must round-trip as
  // absent.
  GameRecord practiceWithoutScores = RecordOf(U"Taro", 5, {Key(U'k', 3, 2)}, {{U'k', U'K', 2}}, std::nullopt,
                                              std::nullopt, RomajiMode::Free);
  // The name holds a space, kanji and a comma, a backspace is recorded as a key typed instead, and
  // the counts sit near the top of 32 bits.
  GameRecord wholeGame = RecordOf(U"山田 たろう,x", 20, {Key(U'z', 1000, 1000, 900, 4000000000)},
                                  {{U'z', U'\b', 500}, {U'z', U'あ', 500}}, 0.0, 0.1);
  wholeGame.questions[3] = {.number = 998, .typingMs = 4000000000u};
  // Keeps the total equal to the sum of the question times, a rule the reader checks (see
  // "question times that do not add up").
  wholeGame.typingMs += 4000000000u - 1000;  // wraps, as the game's typing time does
  wholeGame.misses += 5;                      // misses on an empty line count for no key
  for (const GameRecord& r : {Sample(), practiceWithoutScores, wholeGame}) {
    SCOPED_TRACE(ToUtf8(r.name));
    const std::string written = HistoryLineOf(r);
    ASSERT_EQ(written.back(), '\n');
    // The first line feed is the last byte, so the record takes exactly one line.
    EXPECT_EQ(written.find('\n'), written.size() - 1) << "one line";
    EXPECT_TRUE(written.starts_with("{\"version\":1,\"time\":\"2025-03-01T21:04:05+09:00\",\"edition\":\"Tavrin\","))
        << written;
    const HistoryLineReading read = ReadHistoryLine(LineOf(r));
    ASSERT_EQ(read.kind, Kind::Good) << read.why;
    // The read must be Good and compare equal field by field, absent options included.
    EXPECT_EQ(read.record, r);
  }
}

TEST(HistoryLine, TheFieldsInTheirOrderThenTheCheckOfAllBeforeIt) {
  const std::string line = LineOf(RecordOf(U"a", 5, {Key(U'h', 2, 1, 1, 250)}, {{U'h', U'q', 1}}, 12.5, 66.67));
  const std::string body = line.substr(0, line.size() - kCheckSuffix);
  // This pins the field order and formatting. Reordering or reformatting any field changes this
  // body and so its check.
  EXPECT_EQ(body,
            "{\"version\":1,\"time\":\"2025-03-01T21:04:05+09:00\",\"edition\":\"Tavrin\",\"name\":\"a\",\"length\":5,"
            "\"romaji\":\"standard\",\"correct\":2,\"misses\":1,\"typing_ms\":5000,\"speed\":12.5,\"accuracy\":66.67,"
            "\"keys\":{\"h\":{\"right\":2,\"missed\":1,\"timed\":1,\"mean_ms\":250,\"instead\":{\"q\":1}}},"
            "\"questions\":[{\"number\":1,\"line\":4,\"typing_ms\":1000},{\"number\":1,\"line\":4,\"typing_ms\":1000},"
            "{\"number\":1,\"line\":4,\"typing_ms\":1000},{\"number\":1,\"line\":4,\"typing_ms\":1000},"
            "{\"number\":1,\"line\":4,\"typing_ms\":1000}]");
  char check[9];
  std::snprintf(check, sizeof check, "%08x", static_cast<unsigned>(Crc32(body)));
  // The check is the CRC of every byte before ",\"check\"", as lowercase hex.
  EXPECT_EQ(line.substr(body.size()), std::string(",\"check\":\"") + check + "\"}");
}

TEST(HistoryLine, ABlankLineIsNothingToTell) {
  // Spaces, tabs and carriage returns alone make a blank line.
  for (std::string_view blank : {"", " ", "\r", " \t "}) EXPECT_EQ(ReadHistoryLine(blank).kind, Kind::Blank);
}

TEST(HistoryLine, ATornOrChangedLineIsNeverTaken) {
  const std::string good = LineOf(Sample());
  for (std::size_t cut = 1; cut < good.size(); ++cut) {
    // Every proper prefix, from one byte up, must be Damaged rather than Blank, Unknown or Good.
    EXPECT_EQ(ReadHistoryLine(good.substr(0, cut)).kind, Kind::Damaged) << "torn after " << cut << " bytes";
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (char c : {'0', '9', ' ', '"', '}', 'x'}) {
      // A byte already equal to c would leave the line intact and rightly Good, so it is skipped.
      if (good[at] == c) continue;
      std::string changed = good;
      changed[at] = c;
      // Only Good is ruled out, since a changed byte may read as Damaged or as Unknown.
      EXPECT_NE(ReadHistoryLine(changed).kind, Kind::Good) << "byte " << at << " made " << c;
    }
  }
  // A copy killed mid-write leaves a torn record; the next game, appended
  // after it without a line feed between, is not taken with it either.
  EXPECT_EQ(ReadHistoryLine(good.substr(0, good.size() / 2) + good).kind, Kind::Damaged);
  // Two whole records run together must not be taken as either one.
  EXPECT_EQ(ReadHistoryLine(good + good).kind, Kind::Damaged);
}

TEST(HistoryLine, AWholeLineThatBreaksTheRulesIsDamaged) {
  const GameRecord r = Sample();
  struct Case {
    const char* what;
    std::string line;
    Kind kind;
  };
  // Each line is re-signed, so its check passes and the rule under test is the one that decides.
  // Only a version other than 1, whether a number or text, is Unknown; a missing version is
  // Damaged, and a field the reader does not know is passed over.
  const Case cases[] = {
      {"another version", Resigned(r, "\"version\":1", "\"version\":2"), Kind::Unknown},
      {"a version that is no number", Resigned(r, "\"version\":1", "\"version\":\"1\""), Kind::Unknown},
      {"no version", Resigned(r, "\"version\":1,", ""), Kind::Damaged},
      {"not JSON", Resigned(r, "\"edition\":", "\"edition\""), Kind::Damaged},
      {"nested too deep", Resigned(r, "\"edition\":\"Tavrin\"", "\"edition\":[[[[[1]]]]]"), Kind::Damaged},
      {"a length of 7", Resigned(r, "\"length\":10", "\"length\":7"), Kind::Damaged},
      {"a negative count", Resigned(r, "\"misses\":4", "\"misses\":-4"), Kind::Damaged},
      {"a count with a fraction", Resigned(r, "\"misses\":4", "\"misses\":4.5"), Kind::Damaged},
      {"an accuracy over 100", Resigned(r, "\"accuracy\":98.73", "\"accuracy\":100.5"), Kind::Damaged},
      {"a speed as text", Resigned(r, "\"speed\":151.6", "\"speed\":\"151.6\""), Kind::Damaged},
      {"an unknown judgement", Resigned(r, "\"standard\"", "\"loose\""), Kind::Damaged},
      {"a time without its offset", Resigned(r, "+09:00", "Z     "), Kind::Damaged},
      {"the 13th month", Resigned(r, "2025-03-01", "2025-13-01"), Kind::Damaged},
      {"a name of 11 characters", Resigned(r, "たろう", "たろうたろうたろうたろ"), Kind::Damaged},
      {"an empty name", Resigned(r, "\"たろう\"", "\"\""), Kind::Damaged},
      {"right keys that are not the correct keystrokes", Resigned(r, "\"correct\":62", "\"correct\":63"),
       Kind::Damaged},
      {"more keys missed than misses", Resigned(r, "\"misses\":4", "\"misses\":3"), Kind::Damaged},
      {"keys typed instead that are not the misses", Resigned(r, "\"q\":2", "\"q\":1"), Kind::Damaged},
      {"a key of two characters", Resigned(r, "\"-\":{", "\"--\":{"), Kind::Damaged},
      {"more times than right keys", Resigned(r, "\"right\":1,\"missed\":0,\"timed\":1",
                                              "\"right\":1,\"missed\":0,\"timed\":2"),
       Kind::Damaged},
      {"a question too few", Resigned(r, "{\"number\":1,\"line\":4,\"typing_ms\":1000},", ""), Kind::Damaged},
      {"a question on the wrong line", Resigned(r, "\"line\":4", "\"line\":5"), Kind::Damaged},
      {"question times that do not add up", Resigned(r, "\"typing_ms\":10000", "\"typing_ms\":10001"),
       Kind::Damaged},
      {"a field it does not know is passed over", Resigned(r, "\"edition\"", "\"mood\":\"good\",\"edition\""),
       Kind::Good},
  };
  for (const Case& c : cases) {
    const HistoryLineReading read = ReadHistoryLine(c.line);
    EXPECT_EQ(read.kind, c.kind) << c.what << ": " << read.why;
    if (c.kind != Kind::Good) {
      // Anything not taken must say why, and the reason is printed when a case fails.
      EXPECT_FALSE(read.why.empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace tavrin
