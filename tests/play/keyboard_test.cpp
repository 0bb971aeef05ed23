// Key handling: the title menu, name entry, Escape and Enter everywhere.

#include <gtest/gtest.h>

#include "datafiles/ranking.h"
#include "play/keyboard.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;

// Each test starts on the title screen: the harness must start without failure (Start returns
// false) and one frame must run so the title is showing before any key is sent.
class Keys : public ::testing::Test {
 protected:
  GameHarness h;
  PlayDriver d{h};
  void SetUp() override {
    ASSERT_FALSE(h.Start());
    d.Frame();
  }
  // Tests take the trail's size before an action and pass it here, so only the sounds that action
  // played are compared, not those from start-up.
  std::vector<std::string> SoundsSince(std::size_t from) {
    auto all = h.dev.SoundTrail();
    return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
  }
};

// There are four menu choices, 0 to 3, and each queued key moves the cursor once in the same
// frame. From 0, Up wraps to 3. Two Downs from 3 give 3→0→1. Three Downs from 1 give 1→2→3→0.
TEST_F(Keys, MenuCursorWrapsBothWays) {
  h.dev.KeyDown(kKeyUp);
  d.Frame();
  EXPECT_EQ(d.g().MenuChoice, 3);
  h.dev.KeyDown(kKeyDown);
  h.dev.KeyDown(kKeyDown);
  d.Frame();
  EXPECT_EQ(d.g().MenuChoice, 1);
  h.dev.KeyDown(kKeyDown);
  h.dev.KeyDown(kKeyDown);
  h.dev.KeyDown(kKeyDown);
  d.Frame();
  EXPECT_EQ(d.g().MenuChoice, 0);
}

// Choosing the 10-question mode also clears the old new-record marker to 255. The order matters:
// the title tune stops before go.wav plays.
TEST_F(Keys, ChoosingAModeStopsTheTuneAndPlaysGo) {
  d.g().NewRank10Speed = 2;
  const auto before = h.dev.SoundTrail().size();
  d.ChooseMenu(1);
  EXPECT_EQ(d.g().ScreenState, Screen::NameEntry);
  EXPECT_EQ(d.g().GameLength, 10);
  EXPECT_EQ(d.g().NewRank10Speed, 255);
  EXPECT_EQ(SoundsSince(before), (std::vector<std::string>{"StopTune title.mid", "RestartEffect go.wav"}));
}

TEST_F(Keys, TheEnterThatChoosesAGameNeverConfirmsTheOldName) {
  d.g().PlayerName = U"old";
  // With no time per flip the clock moves only by Advance, so the gaps after the choosing Enter
  // are exactly 20 ms and then 21 ms.
  h.dev.SetMsPerFlip(0);
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::NameEntry);
  EXPECT_EQ(d.g().PlayerName, U"old") << "the Enter character is not appended";
  h.dev.Advance(20);
  h.dev.PressEnter();  // exactly 20 ms later: not yet
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::NameEntry);
  // 21 ms is past the guard, so this Enter confirms the kept name "old" and the game intro begins.
  h.dev.Advance(1);
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::GameIntro);
  EXPECT_EQ(d.g().SpeedText, U"");
}

// The desktop's input method is on exactly while a name is entered, switched
// by the key that enters or leaves name entry, before the keys after it.
TEST_F(Keys, TheInputMethodIsOnExactlyWhileANameIsEntered) {
  // Sound restarts are kept next to the input-method switches, so the log order shows where each
  // switch falls among the key sounds.
  auto switches = [&] {
    std::vector<std::string> out;
    for (const Call& call : h.dev.Log()) {
      if (call.op == Op::SetNameInput || call.op == Op::RestartEffect) out.push_back(Describe(call));
    }
    return out;
  };
  EXPECT_FALSE(h.dev.NameInputOn()) << "off on the title after start-up";

  // Down selects choice 1 and Enter chooses it. The "k" queued after them is appended to the name
  // and plays ok_01.wav only after the switch is on.
  h.dev.KeyDown(kKeyDown);
  h.dev.PressEnter();
  h.dev.Type("k");  // the next key of the same frame is already the name's
  d.Frame();
  EXPECT_TRUE(h.dev.NameInputOn());
  EXPECT_EQ(switches(), (std::vector<std::string>{"RestartEffect go.wav", "name input on 240,140 560,192",
                                                  "RestartEffect ok_01.wav"}));

  h.dev.PressEscape();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Title);
  EXPECT_FALSE(h.dev.NameInputOn()) << "Escape leaves name entry";

  d.ChooseMenu(1);
  EXPECT_TRUE(h.dev.NameInputOn());
  // Waiting 25 ms gets past the 20 ms guard on the Enter that chose the game.
  h.dev.Advance(25);
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::GameIntro);
  EXPECT_FALSE(h.dev.NameInputOn()) << "confirming the name leaves name entry";
  // The four switches are: on at the first choice, off at Escape, on at the second choice, off at
  // the confirm.
  int calls = 0;
  for (const Call& call : h.dev.Log()) calls += call.op == Op::SetNameInput;
  EXPECT_EQ(calls, 4) << "one call for each switch, none in the frames between";
}

TEST_F(Keys, NameEntryEditsTheName) {
  d.ChooseMenu(0);
  h.dev.Advance(100);
  h.dev.PressEnter();  // empty name: nothing
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::NameEntry);
  h.dev.PressBackspace();  // on an empty name: nothing
  const auto before = h.dev.SoundTrail().size();
  // These are seven characters, counting the space and the comma, so seven hit sounds play. A name
  // holds ten at most, so only three of the next five fit.
  h.dev.Type("a b,ｶ漢字");
  d.Frame();
  EXPECT_EQ(d.g().PlayerName, U"a b,ｶ漢字");
  EXPECT_EQ(SoundsSince(before).size(), 7u) << "each appended character plays a hit sound";
  h.dev.Type("12345");  // only three more fit
  d.Frame();
  EXPECT_EQ(d.g().PlayerName, U"a b,ｶ漢字123");
  EXPECT_EQ(SoundsSince(before).size(), 10u);
  h.dev.PressBackspace();
  d.Frame();
  EXPECT_EQ(d.g().PlayerName, U"a b,ｶ漢字12");
  EXPECT_EQ(SoundsSince(before).size(), 10u) << "Backspace is silent";
}

TEST_F(Keys, NameEntryRefusesWhatTheRankingFileCannotStore) {
  d.ChooseMenu(0);
  const auto before = h.dev.SoundTrail().size();
  h.dev.KeyPress(U'\t');
  h.dev.KeyPress(0x7F);
  h.dev.KeyPress(U'😀');
  h.dev.KeyPress(U'한');
  h.dev.KeyPress(27);
  // Code page 932 has a form for these, but it reads back as another
  // character (～ － ∥ ― ￠ ￡ ￢ \ ~): the name would change in the ranking file.
  for (char32_t c : U"〜−‖—¢£¬¥‾") {
    // The U"" literal ends with a null character, which the loop reads as well; this check keeps
    // that null from being pressed.
    if (c != 0) h.dev.KeyPress(c);
  }
  d.Frame();
  EXPECT_EQ(d.g().PlayerName, U"");
  EXPECT_EQ(SoundsSince(before).size(), 0u);
  h.dev.Type("～－∥―￠");  // their own forms are kept exactly
  d.Frame();
  EXPECT_EQ(d.g().PlayerName, U"～－∥―￠");
}

// Every name without a comma that name entry lets through is read back from
// the ranking file exactly as it was typed (a comma comes back full-width).
TEST_F(Keys, EveryAcceptedNameCharacterComesBackFromTheRankingFile) {
  // KeyPress is called straight on the state for every BMP code point from space up, skipping
  // surrogates and the comma. A character counts as accepted when it gets into an emptied name.
  d.ChooseMenu(1);
  GameState& g = d.g();
  std::u32string accepted;
  for (char32_t c = 0x20; c < 0x10000; ++c) {
    if ((c >= 0xD800 && c < 0xE000) || c == U',') continue;
    g.PlayerName.clear();
    KeyPress(g, c);
    if (!g.PlayerName.empty()) accepted += c;
  }
  ASSERT_GT(accepted.size(), 7000u);
  // Accepted characters are stored ten at a time, the longest name allowed. Each group is written
  // as ranking bytes and read back into a fresh state.
  for (std::size_t at = 0; at < accepted.size(); at += 10) {
    g.Rank10Speed[0].name = accepted.substr(at, 10);
    GameState again;
    LoadRankingBytes(again, RankingFileBytes(g), "rank.txt");
    ASSERT_EQ(again.Rank10Speed[0].name, g.Rank10Speed[0].name)
        << "name " << ToUtf8(g.Rank10Speed[0].name);
  }
}

TEST_F(Keys, EscapeOnNameEntryRestartsTheTitleTune) {
  d.ChooseMenu(2);
  const auto before = h.dev.SoundTrail().size();
  d.g().ScrollX = 5;
  // Both the Escape key-down and the Escape character reach the game. After them ScrollX, set to 5
  // here, must be back at 700.
  KeyDown(d.g(), kKeyEscape);
  KeyPress(d.g(), kCharEscape);
  EXPECT_EQ(d.g().ScreenState, Screen::Title);
  EXPECT_EQ(d.g().ScrollX, 700);
  EXPECT_EQ(SoundsSince(before), (std::vector<std::string>{"StopTune title.mid", "LoadTune title.mid",
                                                           "SetRepeats title.mid 0",
                                                           "PlayTune title.mid"}));
}

TEST_F(Keys, RankingScreensMoveOneScreenPerKeyAndEscapeReturnsOnce) {
  d.ChooseMenu(3);
  EXPECT_EQ(d.g().ScreenState, Screen::Ranking10);
  h.dev.KeyDown(kKeyDown);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Ranking20);
  h.dev.KeyDown(kKeyDown);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Ranking20);
  h.dev.KeyDown(kKeyUp);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Ranking10);
  h.dev.KeyDown(kKeyUp);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Ranking10);
  // Escape from name entry logs four sounds with a StopTune first. Here only three are expected,
  // from either ranking screen.
  for (Screen start : {Screen::Ranking10, Screen::Ranking20}) {
    d.g().ScreenState = start;
    const auto before = h.dev.SoundTrail().size();
    h.dev.PressEscape();
    d.Frame();
    EXPECT_EQ(d.g().ScreenState, Screen::Title);
    EXPECT_EQ(SoundsSince(before).size(), 3u) << "one title tune start";
  }
}

TEST_F(Keys, AChallengeWithAnEmptyBankStaysOnTheTitle) {
  // With a record count of 1 only row 0 is left, and the question pick never asks that row. So
  // none of the three game modes can start, and no sound plays.
  d.g().RecordCount = 1;
  const auto before = h.dev.SoundTrail().size();
  for (int choice : {0, 1, 2}) {
    d.g().MenuChoice = choice;
    h.dev.PressEnter();
    // Three frames are run so that a change of screen made a frame late would still show.
    d.Frame(3);
    EXPECT_EQ(d.g().ScreenState, Screen::Title);
  }
  EXPECT_EQ(SoundsSince(before).size(), 0u);
  d.g().MenuChoice = 3;
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Ranking10) << "the rankings still open";
}

}  // namespace
}  // namespace tavrin
