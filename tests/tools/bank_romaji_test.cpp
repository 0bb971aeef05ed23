// The romaji lines tavrin-bank makes from kana readings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bank/romaji.h"
#include "bank/text.h"
#include "play/judgement.h"
#include "romaji/reading.h"
#include "support/game_harness.h"

namespace tavrin::bank {
namespace {

struct Case {
  const char* reading;
  const char* romaji;
};

std::string Romaji(const std::string& reading) {
  RomajiResult r = ReadingToRomaji(*DecodeUtf8(reading));
  EXPECT_TRUE(r.ok()) << reading << ": " << r.error;
  return r.romaji;
}

class RomajiTable : public ::testing::TestWithParam<Case> {};

TEST_P(RomajiTable, ConvertsTheReading) {
  EXPECT_EQ(Romaji(GetParam().reading), GetParam().romaji) << GetParam().reading;
}

// Every row of the kana table.
INSTANTIATE_TEST_SUITE_P(Rows, RomajiTable, ::testing::Values(
    Case{"あいうえお", "aiueo"},
    Case{"かきくけこ", "kakikukeko"},
    Case{"がぎぐげご", "gagigugego"},
    Case{"さしすせそ", "sashisuseso"},
    Case{"ざじずぜぞ", "zajizuzezo"},
    Case{"たちつてと", "tachitsuteto"},
    Case{"だぢづでど", "dadidudedo"},
    Case{"なにぬねの", "naninuneno"},
    Case{"はひふへほ", "hahihuheho"},
    Case{"ばびぶべぼ", "babibubebo"},
    Case{"ぱぴぷぺぽ", "papipupepo"},
    Case{"まみむめも", "mamimumemo"},
    Case{"やゆよ", "yayuyo"},
    Case{"らりるれろ", "rarirurero"},
    Case{"わゐゑを", "wawyiwyewo"},  // wi and we would read as うぃ and うぇ
    Case{"ゔ", "vu"}));

INSTANTIATE_TEST_SUITE_P(Contracted, RomajiTable, ::testing::Values(
    Case{"きゃきぃきゅきぇきょ", "kyakyikyukyekyo"},
    Case{"ぎゃぎゅぎょ", "gyagyugyo"},
    Case{"しゃしゅしぇしょしぃ", "shashusheshosyi"},
    Case{"じゃじゅじぇじょじぃ", "jajujejozyi"},
    Case{"ちゃちゅちぇちょちぃ", "chachuchechotyi"},
    Case{"ぢゃぢゅぢょ", "dyadyudyo"},
    Case{"にゃにゅにょ", "nyanyunyo"},
    Case{"ひゃひゅひょ", "hyahyuhyo"},
    Case{"びゃびゅびょ", "byabyubyo"},
    Case{"ぴゃぴゅぴょ", "pyapyupyo"},
    Case{"みゃみゅみょ", "myamyumyo"},
    Case{"りゃりゅりょ", "ryaryuryo"},
    Case{"ふぁふぃふぇふぉふゅ", "fafifefofyu"},
    Case{"ふゃふょ", "fyafyo"},
    Case{"ふぅ", "huxu"},  // no spelling makes it whole: ふ, then ぅ
    Case{"ゔぁゔぃゔぇゔぉゔゅ", "vavivevovyu"},
    Case{"てぃてゅてゃてょてぇ", "thithuthathothe"},
    Case{"でぃでゅでゃでょでぇ", "dhidhudhadhodhe"},
    Case{"とぅどぅとぁどぉ", "twudwutwadwo"},
    Case{"うぃうぇうぁうぉ", "wiwewhawho"},
    Case{"くぁくぃくぇくぉくぅ", "kwaqiqeqokwu"},
    Case{"ぐぁぐぃぐぇぐぉ", "gwagwigwegwo"},
    Case{"すぃすぁ", "swiswa"},
    Case{"つぁつぃつぇつぉ", "tsatsitsetso"},
    Case{"いぇ", "ye"},
    // A small kana no pair is made with stands alone.
    Case{"かぁ", "kaxa"},
    Case{"ぁぃぅぇぉ", "xaxixuxexo"},
    Case{"ゃゅょゎ", "xyaxyuxyoxwa"},
    Case{"ゕゖ", "xkaxke"}));

INSTANTIATE_TEST_SUITE_P(Katakana, RomajiTable, ::testing::Values(
    Case{"アイウエオ", "aiueo"},
    Case{"ヴァイオリン", "vaiorinn"},
    Case{"ヴ", "vu"},
    Case{"ヵヶ", "xkaxke"},
    Case{"ティーカップ", "thi-kappu"},
    Case{"ディズニー", "dhizuni-"},
    Case{"ウォッカ", "whokka"},
    Case{"ヲ", "wo"},
    // Half-width katakana and separate voicing marks, as they are typed.
    Case{"ｶﾞｯｺｳ", "gakkou"},
    Case{"ﾊﾟﾝ", "pann"},
    Case{"ｳﾞｧ", "va"},
    Case{"ｷｬｯﾁｰ", "kyacchi-"},
    Case{"か\u3099", "ga"},
    Case{"は\u309a", "pa"}));

// ん is nn before a vowel, y, n, anything not a consonant, and at the end.
INSTANTIATE_TEST_SUITE_P(SyllabicN, RomajiTable, ::testing::Values(
    Case{"ほん", "honn"},
    Case{"かんい", "kanni"},
    Case{"ほんや", "honnya"},
    Case{"こんにちは", "konnnichiha"},
    Case{"ほんだ", "honda"},
    Case{"さんま", "sanma"},
    Case{"でんわ", "denwa"},
    Case{"しんぶん", "shinbunn"},
    Case{"きんぎょ", "kingyo"},
    Case{"れんしゅう", "renshuu"},
    Case{"ぺんぎん", "penginn"},
    Case{"ん、はい", "nn,hai"},
    Case{"うん　はい", "unn hai"},
    Case{"ほんー", "honn-"},
    Case{"んっ", "nxtu"},
    Case{"あんぁ", "anxa"}));

// っ doubles the consonant that follows; where none does, it is xtu.
INSTANTIATE_TEST_SUITE_P(SmallTsu, RomajiTable, ::testing::Values(
    Case{"がっこう", "gakkou"},
    Case{"まっちゃ", "maccha"},
    Case{"まっち", "macchi"},
    Case{"ざっし", "zasshi"},
    Case{"いっしょ", "issho"},
    Case{"みっつ", "mittsu"},
    Case{"べっど", "beddo"},
    Case{"ぶっふぇ", "buffe"},
    Case{"ばっは", "bahha"},
    Case{"はっぴー", "happi-"},
    Case{"ざっじ", "zajji"},
    Case{"かっや", "kayya"},
    Case{"かっわ", "kawwa"},
    Case{"っゔ", "vvu"},
    Case{"っっか", "kkka"},
    Case{"っっわ", "xtuwwa"},  // www reads as a w and a っ
    Case{"っな", "xtuna"},
    Case{"っあ", "xtua"},
    Case{"っん", "xtunn"},
    Case{"あっ", "axtu"},
    Case{"あっ！", "axtu!"},
    Case{"っぁ", "xxa"}));  // every consonant but n doubles, x too

// The long-vowel mark, spaces, and ASCII and punctuation as an input method
// takes them.
INSTANTIATE_TEST_SUITE_P(Signs, RomajiTable, ::testing::Values(
    Case{"らーめん", "ra-menn"},
    Case{"ｰ", "-"},
    Case{"ＡＢＣ１２３", "abc123"},
    Case{"ａｂｃ", "abc"},
    Case{"ABC xyz 42", "abc xyz 42"},
    Case{"、。・", ",.."},
    Case{"！？", "!?"},
    Case{"「かぎ」『かぎ』", "[kagi][kagi]"},
    Case{"～〜", "~~"},
    Case{"（＋－＊／＝）", "(+-*/=)"},
    Case{"＃＄％＆＠", "#$%&@"},
    Case{"ｱｲ｡｢ｳ｣､･", "ai.[u],."},
    Case{"あ　い", "a i"},
    Case{"あ 　 い", "a i"},
    Case{"ＪＲ　やまのてせん", "jr yamanotesenn"},
    Case{"Ｃ＋＋", "c++"}));

TEST(RomajiKatakana, EveryKatakanaConvertsLikeItsHiragana) {
  for (char32_t kata = U'ァ'; kata <= U'ヶ'; ++kata) {
    char32_t hira = kata - 0x60;
    for (char32_t next : {U'\0', U'ゃ', U'ぁ', U'か', U'あ'}) {
      std::u32string h(1, hira), k(1, kata);
      if (next) {
        h += next;
        k += next + 0x60;  // the same small kana, in katakana
      }
      RomajiResult fromHira = ReadingToRomaji(h);
      RomajiResult fromKata = ReadingToRomaji(k);
      ASSERT_TRUE(fromHira.ok()) << EncodeUtf8(h) << ": " << fromHira.error;
      EXPECT_EQ(fromKata.romaji, fromHira.romaji) << EncodeUtf8(k);
    }
  }
}

TEST(RomajiLines, AreLowerCasePrintableAsciiForEveryKanaPair) {
  // Every pair of kana, with っ and ん included: nothing the game could not
  // take as a line the player types exactly.
  for (char32_t a = U'ぁ'; a <= U'ゖ'; ++a) {
    for (char32_t b = U'ぁ'; b <= U'ゖ'; ++b) {
      RomajiResult r = ReadingToRomaji(std::u32string{a, b});
      ASSERT_TRUE(r.ok()) << EncodeUtf8(std::u32string{a, b}) << ": " << r.error;
      for (char c : r.romaji) {
        ASSERT_TRUE(c >= 'a' && c <= 'z') << EncodeUtf8(std::u32string{a, b}) << " -> " << r.romaji;
      }
    }
  }
}

// What free romaji reads back from a line, in the reading's own form (small
// ka and ke read back in katakana, as the input method makes them); empty
// when it cannot read the line.
std::u32string ReadBack(const std::string& line) {
  const RomajiReading reading = ReadRomajiLine(std::u32string(line.begin(), line.end()));
  if (!reading.ok()) return U"";
  std::u32string kana = KanaOf(reading.units);
  for (char32_t& c : kana) {
    if (c == U'ヵ') c = U'ゕ';
    if (c == U'ヶ') c = U'ゖ';
  }
  return kana;
}

// Every kana the generator writes reads back as itself in free romaji: alone,
// before every kana, and after っ and ん (whose keys depend on what follows).
TEST(RomajiLines, ReadBackAsTheirKanaInFreeRomaji) {
  std::vector<std::u32string> readings;
  for (char32_t a = U'ぁ'; a <= U'ゖ'; ++a) {
    readings.push_back({a});
    for (char32_t b = U'ぁ'; b <= U'ゖ'; ++b) {
      readings.push_back({a, b});
      readings.push_back({U'っ', a, b});
      readings.push_back({U'ん', a, b});
    }
  }
  int wrong = 0;
  for (const std::u32string& reading : readings) {
    const RomajiResult r = ReadingToRomaji(reading);
    ASSERT_TRUE(r.ok()) << EncodeUtf8(reading) << ": " << r.error;
    if (ReadBack(r.romaji) != reading && ++wrong <= 20) {
      ADD_FAILURE() << EncodeUtf8(reading) << " is written " << r.romaji << ", which reads back as "
                    << EncodeUtf8(ReadBack(r.romaji));
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Types keys against a romaji line with the game's own judgement; true when
// they complete the line without a miss.
bool GameTakes(const std::string& line, const std::string& keys) {
  RecordingDevice dev;
  auto g = std::make_unique<GameState>();
  g->Dx = &dev;
  g->ScreenState = Screen::Typing;
  g->GameLength = 5;
  g->QuestionNo = 1;
  g->CurrentQuestion = 1;
  g->RomajiText[1] = *DecodeUtf8(line);
  g->RomajiLen = static_cast<long long>(line.size());
  for (char key : keys) {
    if (g->ScreenState != Screen::Typing) return false;  // complete too early
    JudgeKeystroke(*g, static_cast<char32_t>(key));
  }
  return g->MissCount == 0 && g->ScreenState != Screen::Typing;
}

// The lines are spelt so that the second spellings the game accepts work
// for the player: fu for hu, zi for ji, sya for sha.
TEST(RomajiLines, TakeTheGamesSecondSpellings) {
  struct Typed {
    const char* reading;
    const char* keys;
  };
  for (Typed t : {Typed{"ふじさん", "fuzisann"}, Typed{"ふじさん", "hujisann"},
                  Typed{"しゃしょう", "syasyou"}, Typed{"しゅくじ", "syukuzi"},
                  Typed{"しぇふ", "syefu"}, Typed{"ふっとぼーる", "futtobo-ru"},
                  Typed{"じゃじゅじょ", "jajujo"}, Typed{"ほんだ", "honta"}}) {
    std::string line = Romaji(t.reading);
    EXPECT_TRUE(GameTakes(line, t.keys)) << t.reading << " as " << line << ", typed " << t.keys;
    EXPECT_TRUE(GameTakes(line, line)) << line;
  }
  // The game has no second spelling for ち or つ.
  EXPECT_FALSE(GameTakes(Romaji("ち"), "ti"));
  EXPECT_FALSE(GameTakes(Romaji("つ"), "tu"));
}

struct Refused {
  const char* reading;
  const char* message;  // part of the error
};

class RomajiRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(RomajiRefuses, NamesTheProblem) {
  RomajiResult r = ReadingToRomaji(*DecodeUtf8(GetParam().reading));
  EXPECT_FALSE(r.ok()) << GetParam().reading << " gave " << r.romaji;
  EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Readings, RomajiRefuses, ::testing::Values(
    Refused{"", "empty"},
    Refused{"漢字", "'漢' (U+6F22) has no romaji"},
    Refused{"かな漢字", "'漢'"},
    Refused{"ゝ", "'ゝ' (U+309D)"},
    Refused{"○×", "'○'"},
    Refused{"￥", "'￥'"},
    Refused{" か", "begins with a space"},
    Refused{"　か", "begins with a space"},
    Refused{"か　", "ends with a space"},
    Refused{"か\tな", "control character U+0009"},
    Refused{"ﾞか", "'ﾞ' (U+FF9E) does not follow a kana"},
    Refused{"あ\u3099", "U+3099"},
    Refused{"カﾟ", "does not follow a kana that takes it"},
    // No input method types ワ゛ and its row.
    Refused{"ヷ", "'ヷ' (U+30F7) has no romaji an input method types; write ヴァ"},
    Refused{"ヺ", "write ヴォ"},
    Refused{"ﾜﾞ", "write ヴァ"}));

}  // namespace
}  // namespace tavrin::bank
