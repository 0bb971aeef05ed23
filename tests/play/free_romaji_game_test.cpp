// Whole games in free romaji on the recording backend: the player's own
// spellings score, the shown line follows them, every other effect is the
// game's own, a line that cannot be read back is judged as usual, and the
// results go to rank-free.txt alone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>

#include "datafiles/ranking.h"
#include "play/keyboard.h"
#include "state/layout.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;

constexpr int kTypingFrames = 50;

// Bank lines with several spellings, and a way of typing each that differs
// from the line.
const std::map<std::string, std::string> kOtherSpellings = {
    {"shinkansenn", "sinkansexn"},   // し as si, ん as xn
    {"shashinn", "sixyacin'"},       // しゃ as し + small ゃ, し as ci, ん as n'
    {"kitte", "kiltute"},            // っ as ltu
    {"konnnichiha", "konnnitiha"},   // ち as ti
    {"cha", "tya"},
};

std::string FreeBank() {
  return test::BankBytes("自由", {{"乗り物", "新幹線", "shinkansenn"},
                                  {"物", "写真", "shashinn"},
                                  {"物", "切手", "kitte"},
                                  {"挨拶", "こんにちは", "konnnichiha"},
                                  {"飲み物", "茶", "cha"}});
}

std::string OneQuestionBank(const std::string& romaji) {
  return test::BankBytes("自由", {{"試験", "問題", romaji}});
}

struct FileStamp {
  std::string bytes;
  timespec mtime{};
};

FileStamp Stamp(const test::TempProgramFolder& folder, const std::string& name) {
  struct stat info {};
  EXPECT_EQ(::stat((folder.DataPath() + name).c_str(), &info), 0) << name;
  return {folder.Read(name), info.st_mtim};
}

void ExpectUntouched(const FileStamp& before, const FileStamp& after, const std::string& what) {
  EXPECT_EQ(after.bytes, before.bytes) << what;
  EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec) << what;
  EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec) << what;
}

class FreeGame : public ::testing::Test {
 protected:
  explicit FreeGame(RomajiMode mode = RomajiMode::Free) : h(1, mode) {}

  void StartWith(const std::string& bank) {
    h.folder.Write("mondai.txt", bank);
    h.dev.SetMsPerFlip(20);
    ASSERT_FALSE(h.Start());
    d.Frame();
  }

  // From the title into the first Typing frame of a game of the menu entry.
  void IntoTyping(int menuEntry) {
    d.ChooseMenu(menuEntry);
    d.EnterName("free");
    d.UntilState(Screen::Typing);
  }

  // Keys judged between two frames, as the frame loop hands them on.
  void Keys(std::string_view keys) {
    for (char k : keys) KeyPress(d.g(), static_cast<char32_t>(k));
  }

  std::string Shown() { return ToUtf8(ShownRomaji(d.g())); }

  GameHarness h;
  PlayDriver d{h};
};

class StandardGame : public FreeGame {
 protected:
  StandardGame() : FreeGame(RomajiMode::Standard) {}
};

TEST_F(FreeGame, OtherSpellingsScoreEveryKeyAndTheResultGoesToRankFreeTxtAlone) {
  StartWith(FreeBank());
  const FileStamp rankBefore = Stamp(h.folder, "rank.txt");
  ASSERT_FALSE(h.folder.Exists("rank-free.txt"));
  d.ChooseMenu(1);
  d.EnterName("じゆう");
  int keys = 0;
  for (int q = 1; q <= 10; ++q) {
    d.UntilState(Screen::Typing);
    d.Frame(kTypingFrames);
    const std::string line = d.Line();
    ASSERT_TRUE(kOtherSpellings.count(line)) << line;
    const std::string& typed = kOtherSpellings.at(line);
    h.dev.Type(typed);
    d.Frame();
    keys += static_cast<int>(typed.size());
    EXPECT_NE(d.g().ScreenState, Screen::Typing) << "question " << q << " (" << line << ") typed " << typed;
    EXPECT_EQ(d.g().MissCount, 0) << line << " typed " << typed;
    EXPECT_EQ(d.g().CorrectCount, keys);
  }
  d.UntilState(Screen::Result);
  EXPECT_EQ(d.g().AccuracyText, U"100.00");

  h.dev.PressEnter();
  d.Frame();
  ASSERT_EQ(d.g().ScreenState, Screen::Ranking10);
  EXPECT_EQ(d.g().NewRank10Speed, 0);
  EXPECT_EQ(d.g().Rank10Speed[0].name, U"じゆう");
  const std::string free = h.folder.Read("rank-free.txt");
  EXPECT_EQ(free.substr(0, 3), "B\r\n");
  EXPECT_NE(free.find(test::Cp932("じゆう,\r\n") + ToUtf8(d.g().SpeedText) + ",\r\n" +
                      test::Cp932("じゆう,\r\n100.00,\r\n")),
            std::string::npos);
  ExpectUntouched(rankBefore, Stamp(h.folder, "rank.txt"), "rank.txt after the game");

  // Nor at shut-down.
  h.dev.PressEscape();
  d.Frame();
  h.dev.PressEscape();
  EXPECT_EQ(h.Frames(1), 0);
  ExpectUntouched(rankBefore, Stamp(h.folder, "rank.txt"), "rank.txt after shut-down");
  EXPECT_EQ(h.folder.Read("rank-free.txt"), free);
}

TEST_F(StandardGame, ScoresTheSameSpellingsAsMisses) {
  StartWith(OneQuestionBank("shinkansenn"));
  IntoTyping(1);
  Keys("sinkansenn");
  // s is the line's; from i on every key meets the h the line still expects.
  EXPECT_EQ(d.g().CorrectCount, 1);
  EXPECT_EQ(d.g().MissCount, 9);
  EXPECT_EQ(d.g().TypedPos, 1);
  EXPECT_EQ(d.g().ScreenState, Screen::Typing);
  EXPECT_FALSE(d.g().FreeMatcher);
  Keys("hinkansenn");
  EXPECT_NE(d.g().ScreenState, Screen::Typing);
}

TEST_F(FreeGame, TheShownLineFollowsThePlayerAndStaysWhereTheLineWasPut) {
  StartWith(OneQuestionBank("shashinn"));
  IntoTyping(1);
  const int romajiX = RomajiXOf(8);
  ASSERT_EQ(d.g().RomajiX, romajiX);
  EXPECT_EQ(Shown(), "shashinn");
  EXPECT_EQ(d.g().RomajiLen, 8);

  Keys("si");
  d.Frame();
  EXPECT_EQ(Shown(), "sixyashinn");
  EXPECT_EQ(d.g().TypedPos, 2);
  EXPECT_EQ(d.g().RomajiLen, 10);
  EXPECT_EQ(d.g().ExpectedChar, U"x");
  EXPECT_EQ(d.g().RomajiX, romajiX);
  // Drawn white whole, then its typed part red over it, where the line began.
  const int frame = h.NextFrame() - 1;
  auto white = h.dev.FindText(frame, "sixyashinn");
  auto red = h.dev.FindText(frame, "si");
  ASSERT_TRUE(white && red);
  EXPECT_EQ(white->fore, (Rgb{255, 255, 255}));
  EXPECT_EQ(red->fore, (Rgb{255, 0, 0}));
  EXPECT_EQ(white->x1, romajiX);
  EXPECT_EQ(red->x1, romajiX);
  EXPECT_EQ(white->y1, 220);

  Keys("xyas");
  EXPECT_EQ(Shown(), "sixyashinn") << "s still goes on as the line's shi";
  Keys("i");
  EXPECT_EQ(Shown(), "sixyasinn") << "the player chose si: the line shrinks";
  EXPECT_EQ(d.g().RomajiLen, 9);
  EXPECT_EQ(d.g().RomajiX, romajiX);
  Keys("n");
  EXPECT_EQ(d.g().ScreenState, Screen::Typing) << "a single n does not end the line";
  Keys("n");
  EXPECT_EQ(d.g().ScreenState, Screen::NextQuestion);
  EXPECT_EQ(d.g().CorrectCount, 9);
  EXPECT_EQ(d.g().MissCount, 0);
}

TEST_F(FreeGame, AMissChangesNothingButTheMissEffects) {
  StartWith(OneQuestionBank("shashinn"));
  IntoTyping(1);
  Keys("si");
  d.Frame();
  GameState& g = d.g();
  for (Spark& s : g.SparkPool) {
    s.vx = 1.5f;
    s.vy = -0.25f;
  }
  const std::u32string line = g.FreeLine;
  const auto typedPos = g.TypedPos, romajiLen = g.RomajiLen;
  const auto genre = g.GenreColor;
  const auto sounds = h.dev.SoundTrail().size();
  const int randoms = h.dev.RandomsDrawn();

  Keys("h");  // after si, しゃ goes on only with x or l
  EXPECT_EQ(g.FreeLine, line);
  EXPECT_EQ(g.TypedPos, typedPos);
  EXPECT_EQ(g.RomajiLen, romajiLen);
  EXPECT_EQ(g.CorrectCount, 2);
  EXPECT_EQ(g.GenreColor.r, genre.r);
  EXPECT_EQ(h.dev.SoundTrail().size(), sounds) << "the miss cue waits for the next frame";
  EXPECT_EQ(h.dev.RandomsDrawn(), randoms);
  EXPECT_EQ(g.MissCount, 1);
  EXPECT_EQ(g.MissFlash, kTrue);
  EXPECT_EQ(g.PerfectFlag, kFalse);
  for (const Spark& s : g.SparkPool) {
    EXPECT_EQ(s.vx, 3.0f);
    EXPECT_EQ(s.vy, -0.5f);
  }
  EXPECT_EQ(g.TypedChar, U"h");
  EXPECT_EQ(g.ExpectedChar, U"x");

  d.Frame();
  EXPECT_EQ(h.dev.SoundTrail().back(), "RestartEffect miss.wav");
  EXPECT_EQ(g.MissFlash, kFalse);
  Keys("xyasinn");
  EXPECT_EQ(g.ScreenState, Screen::NextQuestion);
}

// Typed as the bank's line, with a miss in one question and none in the
// next, a free game and a standard one do exactly the same: the same hits and
// misses, sparks, cues, drawing and random numbers, frame by frame, down to the
// Perfect picture and the ranking.
TEST(FreeAndStandard, TheBanksLineTypedAsItStandsPlaysTheSameInBothModes) {
  std::vector<std::string> logs[2];
  std::u32string speeds[2];
  for (RomajiMode mode : {RomajiMode::Standard, RomajiMode::Free}) {
    GameHarness h(7, mode);
    PlayDriver d(h);
    h.folder.Write("mondai.txt", OneQuestionBank("kitte no shashinn"));
    h.dev.SetMsPerFlip(20);
    ASSERT_FALSE(h.Start());
    d.ChooseMenu(2);  // 20 questions: two sparks a hit
    d.EnterName("both");
    for (const char* keys : {"kitte no shaqshinn", "kitte no shashinn"}) {
      d.UntilState(Screen::Typing);
      EXPECT_EQ(static_cast<bool>(d.g().FreeMatcher), mode == RomajiMode::Free);
      d.Frame(3);
      for (const char* k = keys; *k; ++k) {
        h.dev.Type(std::string(1, *k));
        d.Frame();
      }
      d.Frame(5);
    }
    for (const Call& call : h.dev.Log()) logs[mode == RomajiMode::Free].push_back(Describe(call));
    speeds[mode == RomajiMode::Free] = d.g().SpeedText;
    EXPECT_EQ(d.g().CorrectCount, 34);
    EXPECT_EQ(d.g().MissCount, 1);
  }
  ASSERT_EQ(logs[0].size(), logs[1].size());
  for (std::size_t i = 0; i < logs[0].size(); ++i) {
    ASSERT_EQ(logs[1][i], logs[0][i]) << "call " << i;
  }
  EXPECT_EQ(speeds[1], speeds[0]);
}

TEST_F(FreeGame, ALineThatCannotBeReadBackIsJudgedAsUsual) {
  // The k of sky, typed as it is, would run into the y: no input method
  // reads the line one spelling at a time as written.
  StartWith(OneQuestionBank("sky hujisan"));
  IntoTyping(1);
  EXPECT_FALSE(d.g().FreeMatcher);
  EXPECT_EQ(Shown(), "sky hujisan");
  Keys("sky fuzisa");  // the game's own alternatives
  EXPECT_EQ(d.g().CorrectCount, 10);
  Keys("x");  // xn would be ん in free romaji
  EXPECT_EQ(d.g().MissCount, 1);
  Keys("n");
  EXPECT_EQ(d.g().ScreenState, Screen::NextQuestion);
  EXPECT_EQ(d.g().TypedPos, 11);
}

TEST_F(FreeGame, AHandWrittenLineTakesTheReadingItsWriterMeant) {
  // こんにちは written for the standard judgement, typed the input method's
  // way: the shown line grows with the keys, and every key scores.
  StartWith(OneQuestionBank("konnichiha"));
  IntoTyping(1);
  ASSERT_TRUE(d.g().FreeMatcher);
  Keys("konnn");
  EXPECT_EQ(Shown(), "konnnichiha");
  EXPECT_EQ(d.g().RomajiLen, 11);
  Keys("itiha");
  EXPECT_EQ(d.g().ScreenState, Screen::NextQuestion);
  EXPECT_EQ(d.g().CorrectCount, 10);
  EXPECT_EQ(d.g().MissCount, 0);
}

TEST_F(FreeGame, ASingleNAtTheEndFinishesTheLine) {
  StartWith(OneQuestionBank("nihon"));
  IntoTyping(1);
  ASSERT_TRUE(d.g().FreeMatcher);
  Keys("nihon");
  EXPECT_EQ(d.g().ScreenState, Screen::NextQuestion);
  EXPECT_EQ(d.g().CorrectCount, 5);
  // The player's second n comes after the line: the game judges no key then.
  Keys("n");
  EXPECT_EQ(d.g().CorrectCount, 5);
  EXPECT_EQ(d.g().MissCount, 0);
}

TEST_F(FreeGame, AGrowingLineKeepsItsKeysCountedAndItsSparksAtTheTypingPosition) {
  StartWith(OneQuestionBank("kitte"));
  IntoTyping(1);
  d.Frame();
  Keys("kixtu");
  EXPECT_EQ(Shown(), "kixtute");
  EXPECT_EQ(d.g().TypedPos, 5);
  EXPECT_EQ(d.g().RomajiLen, 7);
  // The last spark thrown sits at half a font size per character typed
  // before it: 4 characters, 4 x 6 x 1.3 = 31.2 past RomajiX, plus 0..5.
  float lastX = -1;
  for (const Spark& s : d.g().SparkPool) {
    if (s.live == kTrue) lastX = std::max(lastX, s.x);
  }
  EXPECT_GE(lastX, d.g().RomajiX + 31.2f);
  EXPECT_LT(lastX, d.g().RomajiX + 31.2f + 6);
  Keys("te");
  EXPECT_EQ(d.g().ScreenState, Screen::NextQuestion);
  EXPECT_EQ(d.g().CorrectCount, 7);
}

TEST_F(FreeGame, RankingScreensShowTheFreeTables) {
  // Fixture: rank.txt holds a leader; rank-free.txt another.
  std::string freeRanking = "B\r\n" + test::Cp932("じゆう") + ",\r\n300,\r\n";
  for (int i = 2; i < 40; ++i) freeRanking += ",\r\n";
  h.folder.Write("rank-free.txt", freeRanking);
  std::string standardRanking = "B\r\n" + test::Cp932("ひょうじゅん") + ",\r\n200,\r\n";
  for (int i = 2; i < 40; ++i) standardRanking += ",\r\n";
  h.folder.Write("rank.txt", standardRanking);
  StartWith(OneQuestionBank("kitte"));
  d.ChooseMenu(3);
  d.Frame();
  const int frame = h.NextFrame() - 1;
  EXPECT_TRUE(h.dev.FindText(frame, "じゆう"));
  EXPECT_TRUE(h.dev.FindText(frame, "300"));
  EXPECT_FALSE(h.dev.FindText(frame, "ひょうじゅん"));
}

TEST_F(StandardGame, NeverReadsNorWritesRankFreeTxt) {
  h.folder.Write("rank-free.txt", "not a ranking");
  StartWith(OneQuestionBank("kitte"));
  IntoTyping(1);
  for (int q = 1; q <= 10; ++q) d.Answer("kitte", kTypingFrames);
  d.UntilState(Screen::Result);
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Ranking10);
  EXPECT_EQ(d.g().Rank10Speed[0].name, U"free");
  EXPECT_NE(h.folder.Read("rank.txt").find("free,\r\n"), std::string::npos);
  EXPECT_EQ(h.folder.Read("rank-free.txt"), "not a ranking");
}

}  // namespace
}  // namespace tavrin
