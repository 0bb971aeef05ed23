// One whole practice game through the window's frame loop, each state's
// frame compared with its expected drawing kept as data.

#include <gtest/gtest.h>

#include "support/play_driver.h"
#include "support/golden.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;

class GameFrames : public ::testing::Test {
 protected:
  GameHarness h;
  PlayDriver d{h};

  void SetUp() override {
    h.folder.Write("mondai.txt", test::BankBytes("ことわざ練習帳",
                                                 {{"ことわざ", "猿も木から落ちる", "sarumokikarao"}}));
    h.dev.SetMsPerFlip(20);
    ASSERT_FALSE(h.Start());
  }

  // The drawing of the frame just run.
  std::vector<std::string> LastFrame() { return h.dev.DescribeFrame(h.dev.Flips() - 1); }
  void ExpectFrame(const std::string& name) { test::ExpectGolden("game_" + name, LastFrame()); }
};

TEST_F(GameFrames, PracticeGameFrameByFrame) {
  d.Frame();
  ExpectFrame("title");

  d.ChooseMenu(0);
  h.dev.Type("たろう");
  d.Frame();
  ExpectFrame("name_entry");

  h.dev.Advance(25);
  h.dev.PressEnter();
  d.Frame();
  ExpectFrame("intro");

  d.UntilState(Screen::NextQuestion);
  ExpectFrame("intro_last");  // drawn also in the frame that starts the game
  d.Frame();
  ExpectFrame("next_question");  // the heads-up display alone, question 0
  ASSERT_EQ(d.g().ScreenState, Screen::ShowGenre);

  d.Frame();
  ExpectFrame("show_genre");
  d.UntilState(Screen::ShowQuestion);
  d.Frame();
  ExpectFrame("show_question");

  d.UntilState(Screen::Typing);
  h.dev.Type("sarumx");  // five hits and a miss before the first Typing frame
  d.Frame();
  ExpectFrame("typing_miss");
  d.Frame();
  ExpectFrame("typing");

  h.dev.Type("okikarao");
  d.Frame();
  for (int q = 2; q <= 5; ++q) {
    d.UntilState(Screen::Typing);
    d.Frame();
    h.dev.Type(d.Line());
    d.Frame();
  }
  ASSERT_EQ(d.g().ScreenState, Screen::Result);
  ExpectFrame("game_end");  // the frame of GameEnd draws nothing of its own
  d.Frame();
  ExpectFrame("result");
}

}  // namespace
}  // namespace tavrin
