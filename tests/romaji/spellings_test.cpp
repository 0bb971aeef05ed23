// Free romaji: the spellings table against the input method's own rules,
// listed here a second time, apart from the table, as the input method lists
// them: keys first, then what they make.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "device/utf8.h"
#include "romaji/matcher.h"
#include "romaji/reading.h"
#include "romaji/spellings.h"

namespace tavrin {
namespace {

// Keys and the kana they make, one rule a line. The doubled consonants (っ and
// the consonant again) and the single n are rules of their own, below.
constexpr std::string_view kInputMethodRules = R"(
- ー
~ 〜
. 。
, 、
z/ ・
z. …
z, ‥
zh ←
zj ↓
zk ↑
zl →
z- 〜
z[ 『
z] 』
[ 「
] 」
va ゔぁ
vi ゔぃ
vu ゔ
ve ゔぇ
vo ゔぉ
vya ゔゃ
vyi ゔぃ
vyu ゔゅ
vye ゔぇ
vyo ゔょ
kya きゃ
kyi きぃ
kyu きゅ
kye きぇ
kyo きょ
gya ぎゃ
gyi ぎぃ
gyu ぎゅ
gye ぎぇ
gyo ぎょ
sya しゃ
syi しぃ
syu しゅ
sye しぇ
syo しょ
sha しゃ
shi し
shu しゅ
she しぇ
sho しょ
zya じゃ
zyi じぃ
zyu じゅ
zye じぇ
zyo じょ
tya ちゃ
tyi ちぃ
tyu ちゅ
tye ちぇ
tyo ちょ
cha ちゃ
chi ち
chu ちゅ
che ちぇ
cho ちょ
cya ちゃ
cyi ちぃ
cyu ちゅ
cye ちぇ
cyo ちょ
dya ぢゃ
dyi ぢぃ
dyu ぢゅ
dye ぢぇ
dyo ぢょ
tsa つぁ
tsi つぃ
tse つぇ
tso つぉ
tha てゃ
thi てぃ
t'i てぃ
thu てゅ
the てぇ
tho てょ
t'yu てゅ
dha でゃ
dhi でぃ
d'i でぃ
dhu でゅ
dhe でぇ
dho でょ
d'yu でゅ
twa とぁ
twi とぃ
twu とぅ
twe とぇ
two とぉ
t'u とぅ
dwa どぁ
dwi どぃ
dwu どぅ
dwe どぇ
dwo どぉ
d'u どぅ
nya にゃ
nyi にぃ
nyu にゅ
nye にぇ
nyo にょ
hya ひゃ
hyi ひぃ
hyu ひゅ
hye ひぇ
hyo ひょ
bya びゃ
byi びぃ
byu びゅ
bye びぇ
byo びょ
pya ぴゃ
pyi ぴぃ
pyu ぴゅ
pye ぴぇ
pyo ぴょ
fa ふぁ
fi ふぃ
fu ふ
fe ふぇ
fo ふぉ
fya ふゃ
fyu ふゅ
fyo ふょ
hwa ふぁ
hwi ふぃ
hwe ふぇ
hwo ふぉ
hwyu ふゅ
mya みゃ
myi みぃ
myu みゅ
mye みぇ
myo みょ
rya りゃ
ryi りぃ
ryu りゅ
rye りぇ
ryo りょ
n' ん
nn ん
xn ん
a あ
i い
u う
wu う
e え
o お
xa ぁ
xi ぃ
xu ぅ
xe ぇ
xo ぉ
la ぁ
li ぃ
lu ぅ
le ぇ
lo ぉ
lyi ぃ
xyi ぃ
lye ぇ
xye ぇ
ye いぇ
ka か
ki き
ku く
ke け
ko こ
xka ヵ
xke ヶ
lka ヵ
lke ヶ
ga が
gi ぎ
gu ぐ
ge げ
go ご
sa さ
si し
su す
se せ
so そ
ca か
ci し
cu く
ce せ
co こ
qa くぁ
qi くぃ
qu く
qe くぇ
qo くぉ
kwa くぁ
kwi くぃ
kwu くぅ
kwe くぇ
kwo くぉ
gwa ぐぁ
gwi ぐぃ
gwu ぐぅ
gwe ぐぇ
gwo ぐぉ
swa すぁ
swi すぃ
swu すぅ
swe すぇ
swo すぉ
zwa ずぁ
zwi ずぃ
zwu ずぅ
zwe ずぇ
zwo ずぉ
za ざ
zi じ
zu ず
ze ぜ
zo ぞ
ja じゃ
ji じ
ju じゅ
je じぇ
jo じょ
jya じゃ
jyi じぃ
jyu じゅ
jye じぇ
jyo じょ
ta た
ti ち
tu つ
tsu つ
te て
to と
da だ
di ぢ
du づ
de で
do ど
xtu っ
xtsu っ
ltu っ
ltsu っ
na な
ni に
nu ぬ
ne ね
no の
ha は
hi ひ
hu ふ
he へ
ho ほ
ba ば
bi び
bu ぶ
be べ
bo ぼ
pa ぱ
pi ぴ
pu ぷ
pe ぺ
po ぽ
ma ま
mi み
mu む
me め
mo も
xya ゃ
lya ゃ
ya や
wyi ゐ
xyu ゅ
lyu ゅ
yu ゆ
wye ゑ
xyo ょ
lyo ょ
yo よ
ra ら
ri り
ru る
re れ
ro ろ
xwa ゎ
lwa ゎ
wa わ
wi うぃ
we うぇ
wo を
wha うぁ
whi うぃ
whu う
whe うぇ
who うぉ
)";

// Every consonant but n doubles into っ.
constexpr std::string_view kDoubled = "qvlxkgszjtdhfbpmyrwc";

// Taken by the game beyond the input method's table (っい as yyi).
const std::set<std::pair<std::string, std::u32string>> kAdditions = {{"yi", U"い"}};


std::set<std::pair<std::string, std::u32string>> Rules() {
  std::set<std::pair<std::string, std::u32string>> rules;
  std::istringstream in{std::string(kInputMethodRules)};
  std::string keys, kana;
  while (in >> keys >> kana) rules.emplace(keys, FromUtf8(kana));
  return rules;
}

std::set<std::pair<std::string, std::u32string>> Table() {
  std::set<std::pair<std::string, std::u32string>> table;
  for (const KanaSpellings& row : SpellingTable()) {
    for (std::string_view keys : row.keys) {
      if (!keys.empty()) table.emplace(std::string(keys), std::u32string(row.kana));
    }
  }
  return table;
}

TEST(SpellingTable, HoldsTheInputMethodsRulesAndNoOthers) {
  const auto rules = Rules();
  ASSERT_GT(rules.size(), 250u);  // the list above was read whole
  std::set<std::pair<std::string, std::u32string>> expected = rules;
  expected.insert(kAdditions.begin(), kAdditions.end());
  const auto table = Table();
  for (const auto& rule : expected) {
    EXPECT_TRUE(table.contains(rule)) << "missing from the table: " << rule.first;
  }
  for (const auto& entry : table) {
    EXPECT_TRUE(expected.contains(entry)) << "not a rule of the input method: " << entry.first;
  }
}

TEST(SpellingTable, EveryKanaOnce) {
  std::set<std::u32string> seen;
  for (const KanaSpellings& row : SpellingTable()) {
    EXPECT_TRUE(seen.insert(std::u32string(row.kana)).second);
    EXPECT_FALSE(row.keys[0].empty());
  }
}

TEST(SpellingTable, ReadsEachSpellingBackToItsKana) {
  // Through the reader, and the matcher takes it as that kana.
  for (const auto& [keys, kana] : Rules()) {
    RomajiReading r = ReadRomajiLine(std::u32string(keys.begin(), keys.end()));
    ASSERT_TRUE(r.ok()) << keys << ": " << r.failure;
    EXPECT_EQ(KanaOf(r.units), kana) << keys;
    auto m = RomajiMatcher::ForUnits(KanaUnits(kana));
    ASSERT_TRUE(m) << keys;
    for (char k : keys) EXPECT_TRUE(m->Type(static_cast<char32_t>(k))) << keys;
    EXPECT_TRUE(m->Finished()) << keys;
  }
}

TEST(SpellingTable, DoublesEveryConsonantButN) {
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(IsDoublingLetter(c), kDoubled.find(c) != std::string_view::npos) << c;
  }
  // A doubled consonant is っ and the consonant again.
  for (char c : kDoubled) {
    RomajiReading r = ReadRomajiLine(std::u32string{char32_t(c), char32_t(c)});
    ASSERT_FALSE(r.units.empty());
    EXPECT_EQ(r.units[0].kana, U"っ") << c;
  }
}

struct FollowCase {
  const char* spelling;
  SpellingKind kind;
  const char* next;
  bool follows;
};

TEST(SpellingTable, WhatMayFollowASpelling) {
  const FollowCase cases[] = {
      {"n", SpellingKind::SingleN, "ka", true},
      {"n", SpellingKind::SingleN, "wu", true},
      {"n", SpellingKind::SingleN, "xn", true},
      {"n", SpellingKind::SingleN, "a", false},
      {"n", SpellingKind::SingleN, "na", false},
      {"n", SpellingKind::SingleN, "ya", false},
      {"n", SpellingKind::SingleN, "-", false},
      {"n", SpellingKind::SingleN, "", false},
      // A single n the line writes: also before a non-letter and at the end.
      {"n", SpellingKind::WrittenSingleN, "ka", true},
      {"n", SpellingKind::WrittenSingleN, "", true},
      {"n", SpellingKind::WrittenSingleN, " ", true},
      {"n", SpellingKind::WrittenSingleN, "-", true},
      {"n", SpellingKind::WrittenSingleN, "a", false},
      {"n", SpellingKind::WrittenSingleN, "ya", false},
      {"t", SpellingKind::Doubling, "ta", true},
      {"t", SpellingKind::Doubling, "chi", false},
      {"w", SpellingKind::Doubling, "wa", true},
      {"w", SpellingKind::Doubling, "w", false},
      {"t", SpellingKind::Doubling, "", false},
      {"ka", SpellingKind::Plain, "a", true},
      {"nn", SpellingKind::Plain, "a", true},
      {"k", SpellingKind::Plain, "a", false},
      {"k", SpellingKind::Plain, "k", false},
      {"k", SpellingKind::Plain, "ra", true},
      {"z", SpellingKind::Plain, ".", false},
      {"j", SpellingKind::Plain, "", true},
  };
  for (const FollowCase& c : cases) {
    EXPECT_EQ(MayFollow(c.spelling, c.kind, c.next), c.follows) << c.spelling << " then " << c.next;
  }
}

}  // namespace
}  // namespace tavrin
