// Free romaji: the matcher takes every spelling the input method takes, one
// key at a time, and the shown line follows the spellings the player chose.

#include <gtest/gtest.h>

#include <string>

#include "play/romaji_matcher.h"
#include "play/romaji_reading.h"
#include "support/text.h"

namespace tavrin {
namespace {

using test::Wide;

std::string Narrow(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A reading, the keys typed, and for each key o (hit) or x (miss); then the
// line left and whether it is finished.
struct KeysCase {
  const char* name;
  const char32_t* reading;  // kana
  const char* keys;
  const char* verdicts;
  const char* rest;
  bool finished;
};

class TypedKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(TypedKeys, HitsMissesAndTheLineLeft) {
  const KeysCase& c = GetParam();
  auto m = RomajiMatcher::ForUnits(KanaUnits(c.reading));
  ASSERT_TRUE(m);
  std::string verdicts, accepted;
  for (const char* k = c.keys; *k; ++k) {
    const std::u32string typedBefore = m->Typed(), restBefore = m->Rest();
    const bool hit = m->Type(static_cast<char32_t>(*k));
    verdicts += hit ? 'o' : 'x';
    if (hit) accepted += *k;
    if (!hit) {
      EXPECT_EQ(m->Typed(), typedBefore) << "a miss changed the typed part at key " << verdicts.size();
      EXPECT_EQ(m->Rest(), restBefore) << "a miss changed the line at key " << verdicts.size();
    }
  }
  EXPECT_EQ(verdicts, c.verdicts);
  EXPECT_EQ(Narrow(m->Typed()), accepted);
  EXPECT_EQ(Narrow(m->Rest()), c.rest);
  EXPECT_EQ(m->Finished(), c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedKeys,
    ::testing::Values(
        // ん: a single n only before a consonant other than n and y.
        KeysCase{"KanjiWithASingleN", U"かんじ", "kanji", "ooooo", "", true},
        KeysCase{"KanjiWithNn", U"かんじ", "kannji", "oooooo", "", true},
        KeysCase{"KanjiWithXn", U"かんじ", "kaxnji", "oooooo", "", true},
        KeysCase{"KanjiWithNApostrophe", U"かんじ", "kan'ji", "oooooo", "", true},
        KeysCase{"SingleNBeforeAVowel", U"んあ", "na", "ox", "na", false},
        KeysCase{"NnBeforeAVowel", U"んあ", "nna", "ooo", "", true},
        KeysCase{"SingleNBeforeTheNaRow", U"こんにちは", "konni", "oooox", "nichiha", false},
        KeysCase{"NnnBeforeTheNaRow", U"こんにちは", "konnnichiha", "ooooooooooo", "", true},
        KeysCase{"SingleNDoesNotEndTheLine", U"ほん", "hon", "ooo", "n", false},
        KeysCase{"NnEndsTheLine", U"ほん", "honn", "oooo", "", true},
        KeysCase{"SingleNBeforeTheYaRow", U"んや", "nya", "oxx", "nya", false},
        KeysCase{"SingleNBeforeWu", U"んう", "nwu", "ooo", "", true},
        KeysCase{"SingleNBeforeXn", U"んん", "nxn", "ooo", "", true},
        // っ: doubling only the consonant the next unit is typed with.
        KeysCase{"DoubledT", U"った", "tta", "ooo", "", true},
        KeysCase{"Ltsu", U"った", "ltsuta", "oooooo", "", true},
        KeysCase{"NeverADoubledN", U"っな", "n", "x", "xtuna", false},
        KeysCase{"XtuBeforeNa", U"っな", "xtuna", "ooooo", "", true},
        KeysCase{"DoubledXBeforeXa", U"っぁ", "xxa", "ooo", "", true},
        // After l the shown line keeps ぁ as it was: ltu rather than a doubled l.
        KeysCase{"DoubledLThenX", U"っぁ", "lx", "ox", "tuxa", false},
        KeysCase{"DoubledWBeforeWu", U"っう", "wwu", "ooo", "", true},
        KeysCase{"DoubledYBeforeYi", U"っい", "yyi", "ooo", "", true},
        KeysCase{"DoubledXBeforeXn", U"っん", "xxn", "ooo", "", true},
        KeysCase{"NeverAVowel", U"っあ", "aa", "xx", "xtua", false},
        KeysCase{"DoubledTThenChi", U"っち", "tc", "ox", "ti", false},
        // www is a w and a pending ww to the input method, so the first っ
        // cannot be a w.
        KeysCase{"NoWwwForTwoSmallTsu", U"っっわ", "wwwa", "xxxx", "xtuwwa", false},
        KeysCase{"XtuThenADoubledW", U"っっわ", "xtuwwa", "oooooo", "", true},
        // Spellings of one unit never mix with another's.
        KeysCase{"FhuIsNoFu", U"ふ", "fhu", "oxo", "", true},
        KeysCase{"PanicWithLtuThenQk", U"ぱにっく", "paniltuqkku", "ooooooooxxo", "", true},
        KeysCase{"PanicWithQq", U"ぱにっく", "paniqqu", "ooooooo", "", true},
        KeysCase{"CiIsShi", U"し", "ci", "oo", "", true},
        KeysCase{"LaIsTheSmallA", U"ぁ", "la", "oo", "", true},
        KeysCase{"LaIsNoRa", U"ら", "la", "xx", "ra", false},
        // Kana pairs, also typed as their two kana.
        KeysCase{"ShaAsSiXya", U"しゃ", "sixya", "ooooo", "", true},
        KeysCase{"ShaAsShiLya", U"しゃ", "shilya", "oooooo", "", true},
        KeysCase{"ShaAsSya", U"しゃ", "sya", "ooo", "", true},
        KeysCase{"AfterSiShaReadsXya", U"しゃ", "si", "oo", "xya", false},
        KeysCase{"AfterShiLShaReadsLya", U"しゃ", "shil", "oooo", "ya", false},
        KeysCase{"AfterKiKyoReadsXyo", U"きょ", "ki", "oo", "xyo", false},
        KeysCase{"AfterTiTheLineShowsTi", U"ち", "t", "o", "i", false},
        KeysCase{"ThiAsTeXi", U"てぃ", "texi", "oooo", "", true},
        // Characters typed as they are.
        KeysCase{"SpaceAndSign", U"あ い!", "a i!", "oooo", "", true},
        KeysCase{"WrongSign", U"あー", "a~", "ox", "-", false},
        KeysCase{"NoKeyAfterTheEnd", U"あ", "aa", "ox", "", true}),
    [](const auto& p) { return std::string(p.param.name); });

// The shown line before the first key is the question's own line, and it
// changes only with the player's keys.
struct ShownCase {
  const char* name;
  const char* line;
  const char* keys;
  const char* shown;  // typed part + rest after the keys
};

class ShownLine : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownLine, FollowsThePlayer) {
  const ShownCase& c = GetParam();
  auto m = RomajiMatcher::ForLine(Wide(c.line));
  ASSERT_TRUE(m);
  EXPECT_EQ(Narrow(m->Typed()), "");
  EXPECT_EQ(Narrow(m->Rest()), c.line);
  for (const char* k = c.keys; *k; ++k) ASSERT_TRUE(m->Type(static_cast<char32_t>(*k))) << *k;
  EXPECT_EQ(Narrow(m->Typed()), c.keys);
  EXPECT_EQ(Narrow(m->Typed() + m->Rest()), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownLine,
    ::testing::Values(
        ShownCase{"NothingTyped", "shinnbunn", "", "shinnbunn"},
        // The n of kanji is decided by the line: typing it does not make the
        // line jump, a second n makes it one longer.
        ShownCase{"SingleNTyped", "kanji", "kan", "kanji"},
        ShownCase{"SecondNTyped", "kanji", "kann", "kannji"},
        ShownCase{"NnKeptWhereTheLineHasIt", "hannbunn", "han", "hannbunn"},
        ShownCase{"SingleNWhereTheLineHasNn", "hannbunn", "hanb", "hanbunn"},
        ShownCase{"TiForChi", "chikara", "t", "tikara"},
        ShownCase{"SiForShi", "shima", "si", "sima"},
        ShownCase{"FuForHu", "huji", "f", "fuji"},
        ShownCase{"SplitSha", "shashinn", "shi", "shixyashinn"},
        ShownCase{"SyaKeepsTheRest", "shashinn", "sy", "syashinn"},
        // っ typed with another consonant takes the next kana with it.
        ShownCase{"DoubledTForCch", "maccha", "mat", "mattya"},
        ShownCase{"XtuForCch", "maccha", "max", "maxtucha"},
        ShownCase{"LtuForTt", "kitte", "kil", "kiltute"},
        ShownCase{"ZiForJi", "kanji", "kanz", "kanzi"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RomajiMatcher, RefusesUnitsNoSpellingJoins) {
  // っ with nothing to double at the end is typed xtu; ん at the end nn.
  EXPECT_TRUE(RomajiMatcher::ForUnits(KanaUnits(U"あっ")));
  EXPECT_TRUE(RomajiMatcher::ForUnits(KanaUnits(U"ほん")));
  // A k typed as it is cannot be followed by a: the keys would read か.
  EXPECT_FALSE(RomajiMatcher::ForUnits(KanaUnits(U"kあ")));
  // An a typed as it is would be あ.
  EXPECT_FALSE(RomajiMatcher::ForUnits(KanaUnits(U"a")));
  EXPECT_FALSE(RomajiMatcher::ForUnits(KanaUnits(U"-")));
  // No key types a kanji; nothing is no line.
  EXPECT_FALSE(RomajiMatcher::ForUnits(KanaUnits(U"漢")));
  EXPECT_FALSE(RomajiMatcher::ForUnits({}));
  // A given spelling that does not join: a single n before a vowel.
  EXPECT_FALSE(RomajiMatcher::ForUnits({{U"ん", "n"}, {U"あ", "a"}}));
  EXPECT_FALSE(RomajiMatcher::ForUnits({{U"か", "ki"}}));
}

TEST(RomajiMatcher, ControlAndWideKeysAreMisses) {
  auto m = RomajiMatcher::ForLine(U"ka");
  ASSERT_TRUE(m);
  for (char32_t key : {char32_t{8}, char32_t{13}, char32_t{27}, U'か', U'K'}) EXPECT_FALSE(m->Type(key));
  EXPECT_TRUE(m->Type(U'k'));
  EXPECT_EQ(m->UnitsDone(), 0u);
  EXPECT_TRUE(m->Type(U'a'));
  EXPECT_TRUE(m->Finished());
}

}  // namespace
}  // namespace tavrin
