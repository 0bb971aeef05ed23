// Free romaji: romaji lines read back into kana units the way the input method
// converts them, and the shipped banks read back whole.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "datafiles/question_bank.h"
#include "play/romaji_matcher.h"
#include "play/romaji_reading.h"
#include "support/text.h"

namespace tavrin {
namespace {

using test::Wide;

// The units as "kana:keys" separated by spaces, kana in UTF-8, a space as _.
std::string Listing(const std::vector<RomajiUnit>& units) {
  // Gives each unit as its kana, a colon and its keys, so one string comparison checks both how a
  // line was split and which spelling each unit took; an empty result means no units.
  std::string out;
  for (const RomajiUnit& u : units) {
    if (!out.empty()) out += ' ';
    for (char32_t c : u.kana) {
      // Hand-made UTF-8 in its one-, two- and three-byte forms; ん (U+3093), for example, becomes
      // the bytes E3 82 93.
      if (c < 0x80) {
        // A space becomes _ so the spaces between units stay the only separators, both in the kana
        // and in the keys.
        out += c == U' ' ? '_' : static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    out += ':';
    for (char c : u.spelling) out += c == ' ' ? '_' : c;
  }
  return out;
}

struct ReadCase {
  const char* name;
  const char* line;
  const char* units;  // as Listing writes them
};

class ReadsBack : public ::testing::TestWithParam<ReadCase> {};

// Reading back is checked twice: once against the listing, and once by the matcher built on the
// units, whose line before any key must be the romaji line itself.
TEST_P(ReadsBack, IntoKanaUnits) {
  const ReadCase& c = GetParam();
  RomajiReading r = ReadRomajiLine(Wide(c.line));
  EXPECT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(Listing(r.units), c.units);
  // The matcher takes the line as it stands and shows it before the first key.
  auto m = RomajiMatcher::ForUnits(r.units);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Rest(), Wide(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadsBack,
    ::testing::Values(
        ReadCase{"SingleNBeforeAConsonant", "kanji", "か:ka ん:n じ:ji"},
        ReadCase{"NnThenAVowel", "konnichiha", "こ:ko ん:nn い:i ち:chi は:ha"},
        ReadCase{"NnThenNi", "konnnichiha", "こ:ko ん:nn に:ni ち:chi は:ha"},
        ReadCase{"OtherSpellingsOfN", "kan'ji xn", "か:ka ん:n' じ:ji _:_ ん:xn"},
        ReadCase{"SingleNBeforeW", "hanwa", "は:ha ん:n わ:wa"},
        ReadCase{"DoubledConsonant", "gakkou", "が:ga っ:k こ:ko う:u"},
        ReadCase{"DoubledCBeforeCha", "macchano aisu", "ま:ma っ:c ちゃ:cha の:no _:_ あ:a い:i す:su"},
        ReadCase{"SmallTsuSpelled", "axtu ltsu", "あ:a っ:xtu _:_ っ:ltsu"},
        ReadCase{"DoubledX", "xxa", "っ:x ぁ:xa"},
        ReadCase{"SplitPairJoined", "shixya kilyo", "しゃ:shixya _:_ きょ:kilyo"},
        ReadCase{"PairsInOneSpelling", "thi dhu fyu ye wi", "てぃ:thi _:_ でゅ:dhu _:_ ふゅ:fyu _:_ いぇ:ye _:_ うぃ:wi"},
        ReadCase{"CiAndLaAsTheInputMethodReadsThem", "cila", "し:ci ぁ:la"},
        ReadCase{"LongVowelAndSigns", "ra-menn, [a].", "ら:ra ー:- め:me ん:nn 、:, _:_ 「:[ あ:a 」:] 。:."},
        ReadCase{"LettersThatFormNoKana", "jr yamanotesenn", "j:j r:r _:_ や:ya ま:ma の:no て:te せ:se ん:nn"},
        ReadCase{"DigitsAndSigns", "c++ 30!?", "c:c +:+ +:+ _:_ 3:3 0:0 !:! ?:?"},
        ReadCase{"DoubledBeforeALetterAlone", "kk", "っ:k k:k"},
        ReadCase{"SignsOfZ", "z.z/", "…:z. ・:z/"},
        ReadCase{"VuPairs", "vaiorinn", "ゔぁ:va い:i お:o り:ri ん:nn"}),
    [](const auto& p) { return std::string(p.param.name); });

struct RefusedCase {
  const char* name;
  std::u32string line;
  const char* failure;  // a part of the reason
};

class CannotBeReadBack : public ::testing::TestWithParam<RefusedCase> {};

// The expected reason need only be a part of the failure text. The matcher built straight from the
// line must refuse the same line.
TEST_P(CannotBeReadBack, AndSaysWhy) {
  const RefusedCase& c = GetParam();
  RomajiReading r = ReadRomajiLine(c.line);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
  EXPECT_FALSE(RomajiMatcher::ForLine(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CannotBeReadBack,
    ::testing::Values(
        RefusedCase{"Empty", U"", "empty"},
        RefusedCase{"SingleNAtTheEnd", U"hon", "the single n at column 3 ends the line"},
        RefusedCase{"SingleNBeforeASpace", U"hon desu", "the single n at column 3 comes before ' '"},
        RefusedCase{"SingleNBeforeASign", U"hon-", "comes before '-'"},
        RefusedCase{"NotAKey", U"kaな", "column 3 holds U+306A"},
        RefusedCase{"LettersRunningIntoASpelling", U"sky", "'k' at column 2 and 'y' after it"},
        RefusedCase{"WwwIsNoDoubleSmallTsu", U"wwwa", "'w' at column 1"}),
    [](const auto& p) { return std::string(p.param.name); });

// KanaUnits gives no spellings, so each unit lists as its kana followed by a bare colon. KanaOf
// joins the kana back into the line it was split from.
TEST(KanaUnits, SplitsAsTheLineIsRead) {
  EXPECT_EQ(Listing(KanaUnits(U"きゃっかん ー!")), "きゃ: っ: か: ん: _: ー: !:");
  EXPECT_EQ(KanaOf(KanaUnits(U"しゃしん")), U"しゃしん");
}

// Every romaji line of the shipped banks reads back, is taken as it stands,
// and is the line shown before the first key.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShippedBank : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedBank, EveryLineReadsBack) {
  const std::string path = std::string(TAVRIN_SOURCE_DIR) + "/" + GetParam();
  auto g = std::make_unique<GameState>();
  LoadQuestionBankBytes(*g, FileBytes(path), path);
  // Questions are counted from 1, so more than one record means at least one question; record 0 is
  // skipped below.
  ASSERT_GT(g->RecordCount, 1);
  int readBack = 0;
  for (int k = 1; k < g->RecordCount; ++k) {
    const std::u32string& line = g->RomajiText[k];
    RomajiReading r = ReadRomajiLine(line);
    EXPECT_TRUE(r.ok()) << "question " << k << ": " << r.failure;
    auto m = RomajiMatcher::ForUnits(r.units);
    // A line that does not read back has already failed above; without units there is no matcher
    // to type into.
    if (!r.ok() || !m) continue;
    EXPECT_EQ(m->Rest(), line);
    bool allHits = true;
    // Each character of the line is typed as a key, and it has to be a hit. The line may not be
    // finished before its last key.
    for (std::size_t i = 0; i < line.size(); ++i) {
      EXPECT_FALSE(m->Finished()) << "question " << k << " finished early";
      // Type comes before && so every key is typed, even after a miss.
      allHits = m->Type(line[i]) && allHits;
    }
    EXPECT_TRUE(allHits) << "question " << k;
    EXPECT_TRUE(m->Finished()) << "question " << k;
    // A line counts as read back only if every key was a hit and the line ended finished.
    readBack += allHits && m->Finished();
  }
  std::cout << GetParam() << ": " << readBack << " of " << g->RecordCount - 1
            << " romaji lines read back\n";
}

INSTANTIATE_TEST_SUITE_P(Banks, ShippedBank, ::testing::Values("data/mondai.txt", "data/oskel/mondai.txt"));

}  // namespace
}  // namespace tavrin
