// Free romaji on lines written by hand for the standard judgement, which spell
// ん as a single n wherever it stands: the line as written is always taken,
// and so is the reading the writer meant, typed the input method's way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "romaji/matcher.h"

namespace tavrin {
namespace {

std::string Narrow(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A line, the keys typed, for each key o (a hit), x (a miss) or - (the line
// was finished before it: the game moves on and judges it no more), and the
// line left to type after each key.
struct HandCase {
  const char* name;
  const char* line;
  const char* keys;
  const char* verdicts;
  std::vector<std::string> left;
  bool finished;
};

class HandWrittenLine : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandWrittenLine, TakesTheLineAndTheReadingMeant) {
  const HandCase& c = GetParam();
  const std::string line = c.line;
  auto m = RomajiMatcher::ForLine(std::u32string(line.begin(), line.end()));
  ASSERT_TRUE(m) << "free romaji does not play " << c.line;
  EXPECT_EQ(Narrow(m->Rest()), c.line) << "the line shown before the first key";
  ASSERT_EQ(c.left.size(), std::string_view(c.keys).size()) << "one line left per key";
  std::string verdicts, accepted;
  for (std::size_t i = 0; c.keys[i]; ++i) {
    const char key = c.keys[i];
    const bool finishedBefore = m->Finished();
    const std::u32string typedBefore = m->Typed(), restBefore = m->Rest();
    const bool hit = m->Type(static_cast<char32_t>(key));
    verdicts += finishedBefore ? '-' : hit ? 'o' : 'x';
    if (hit) {
      accepted += key;
    } else {
      EXPECT_EQ(m->Typed(), typedBefore) << "a miss changed the typed part at key " << i + 1;
      EXPECT_EQ(m->Rest(), restBefore) << "a miss changed the line at key " << i + 1;
    }
    EXPECT_EQ(Narrow(m->Rest()), c.left[i]) << "the line left after key " << i + 1 << " (" << key << ")";
  }
  EXPECT_EQ(verdicts, c.verdicts);
  EXPECT_EQ(Narrow(m->Typed()), accepted);
  EXPECT_EQ(m->Finished(), c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandWrittenLine,
    ::testing::Values(
        // こんにちは written konnichiha: nn before i is ん い to the input
        // method, ん に to the writer. Both stay until the keys decide, and the
        // line left follows the reading they chose.
        HandCase{"KonnichihaAsWritten", "konnichiha", "konnichiha", "oooooooooo",
                 {"onnichiha", "nnichiha", "nichiha", "ichiha", "chiha", "hiha", "iha", "ha", "a", ""}, true},
        HandCase{"KonnichihaWithNnThenNi", "konnichiha", "konnnichiha", "ooooooooooo",
                 {"onnichiha", "nnichiha", "nichiha", "ichiha", "ichiha", "chiha", "hiha", "iha", "ha", "a", ""},
                 true},
        HandCase{"KonnichihaWithNApostrophe", "konnichiha", "kon'nichiha", "ooooooooooo",
                 {"onnichiha", "nnichiha", "nichiha", "ichiha", "ichiha", "chiha", "hiha", "iha", "ha", "a", ""},
                 true},
        HandCase{"KonnichihaWithNnThenNiAndTi", "konnichiha", "konnnitiha", "oooooooooo",
                 {"onnichiha", "nnichiha", "nichiha", "ichiha", "ichiha", "chiha", "iha", "ha", "a", ""}, true},
        HandCase{"KonnitiThenAMiss", "konnichiha", "konnitix", "ooooooox",
                 {"onnichiha", "nnichiha", "nichiha", "ichiha", "chiha", "iha", "ha", "ha"}, false},
        // 富士山に登る written hujisanninoboru.
        HandCase{"FujisanTypedTheInputMethodsWay", "hujisanninoboru", "fujisannninoboru", "oooooooooooooooo",
                 {"ujisanninoboru", "jisanninoboru", "isanninoboru", "sanninoboru", "anninoboru", "nninoboru",
                  "ninoboru", "inoboru", "inoboru", "noboru", "oboru", "boru", "oru", "ru", "u", ""},
                 true},
        HandCase{"FujisanAsWritten", "hujisanninoboru", "hujisanninoboru", "ooooooooooooooo",
                 {"ujisanninoboru", "jisanninoboru", "isanninoboru", "sanninoboru", "anninoboru", "nninoboru",
                  "ninoboru", "inoboru", "noboru", "oboru", "boru", "oru", "ru", "u", ""},
                 true},
        // ほんや written honya: n, y and a vowel is にゃ to the input method,
        // ん や to the writer.
        HandCase{"HonyaAsWritten", "honya", "honya", "ooooo", {"onya", "nya", "ya", "a", ""}, true},
        HandCase{"HonyaWithNn", "honya", "honnya", "oooooo", {"onya", "nya", "ya", "ya", "a", ""}, true},
        HandCase{"HonyaWithNApostrophe", "honya", "hon'ya", "oooooo", {"onya", "nya", "ya", "ya", "a", ""}, true},
        HandCase{"HonyaIsNoHonnya", "honya", "honnn", "oooox", {"onya", "nya", "ya", "ya", "ya"}, false},
        // かんい as tavrin-bank writes it: kanni also reads かんに, whose
        // spellings are taken too, the lesser harm.
        HandCase{"KanniAsWritten", "kanni", "kanni", "ooooo", {"anni", "nni", "ni", "i", ""}, true},
        HandCase{"KanniWithNApostrophe", "kanni", "kan'i", "ooooo", {"anni", "nni", "ni", "i", ""}, true},
        HandCase{"KanniReadAsKanni", "kanni", "kannni", "oooooo", {"anni", "nni", "ni", "i", "i", ""}, true},
        // 日本 written nihon: the single n at the end is ん, and finishes the
        // line; a second n comes after the line is done.
        HandCase{"NihonAsWritten", "nihon", "nihon", "ooooo", {"ihon", "hon", "on", "n", ""}, true},
        HandCase{"NihonWithNn", "nihon", "nihonn", "ooooo-", {"ihon", "hon", "on", "n", "", ""}, true},
        HandCase{"NihonWithXn", "nihon", "nihoxn", "oooooo", {"ihon", "hon", "on", "n", "n", ""}, true},
        // A single n before a space.
        HandCase{"HonDesuAsWritten", "hon desu", "hon desu", "oooooooo",
                 {"on desu", "n desu", " desu", "desu", "esu", "su", "u", ""}, true},
        HandCase{"HonDesuWithNn", "hon desu", "honn desu", "ooooooooo",
                 {"on desu", "n desu", " desu", " desu", "desu", "esu", "su", "u", ""}, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tavrin
