// The sounds of a game in their order, heard through the window's frame loop:
// the cues of choosing, confirming, each question and the end, Escape while
// typing, and one flash and one miss sound however many misses a frame saw.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;
using Trail = std::vector<std::string>;

class GameCues : public ::testing::Test {
 protected:
  GameHarness h;
  PlayDriver d{h};

  void SetUp() override {
    h.folder.Write("mondai.txt", test::BankBytes("試験", {{"山", "富士山", "hujisan"}}));
    h.dev.SetMsPerFlip(20);
    ASSERT_FALSE(h.Start());
    d.Frame();
  }

  // Where the sound trail stands now, and what it has gained since, without
  // the hit sounds (one of two, at random, for every correct key).
  std::size_t Mark() const { return h.dev.SoundTrail().size(); }
  Trail Since(std::size_t mark) const {
    const Trail all = h.dev.SoundTrail();
    Trail out;
    std::copy_if(all.begin() + static_cast<long>(mark), all.end(), std::back_inserter(out),
                 [](const std::string& s) { return s.rfind("RestartEffect ok_0", 0) != 0; });
    return out;
  }
  int BoxesInLastFrame() const {
    int boxes = 0;
    for (const Call& c : h.dev.LastFrame()) boxes += c.op == Op::DrawBox ? 1 : 0;
    return boxes;
  }
};

const Trail kEachQuestion = {"RestartEffect ready.wav", "RestartEffect ready.wav", "RestartEffect go.wav"};

TEST_F(GameCues, AGameSoundsItsCuesInOrder) {
  std::size_t mark = Mark();
  d.ChooseMenu(0);
  EXPECT_EQ(Since(mark), (Trail{"StopTune title.mid", "RestartEffect go.wav"})) << "choosing a game";
  h.dev.Type("p");
  d.Frame();
  h.dev.Advance(25);
  mark = Mark();
  h.dev.PressEnter();
  d.Frame();
  ASSERT_EQ(d.g().ScreenState, Screen::GameIntro);
  EXPECT_EQ(Since(mark), Trail{"RestartEffect go.wav"}) << "confirming the name";
  mark = Mark();
  d.UntilState(Screen::NextQuestion);
  EXPECT_EQ(Since(mark), (Trail{"LoadTune BGM.MID", "SetRepeats BGM.MID 999", "PlayTune BGM.MID"}))
      << "the end of the intro";
  mark = Mark();

  // Each question: ready as it is picked (in the frame that completed the
  // line before), ready when its question shows, go when typing begins.
  for (int q = 1; q <= 5; ++q) {
    d.UntilState(Screen::Typing);
    EXPECT_EQ(Since(mark), kEachQuestion) << "question " << q;
    mark = Mark();
    h.dev.Type(d.Line());
    d.Frame();
  }
  ASSERT_EQ(d.g().ScreenState, Screen::Result);
  EXPECT_EQ(Since(mark), (Trail{"StopTune BGM.MID", "RestartEffect go.wav"})) << "the end of the game";
}

TEST_F(GameCues, EscapeWhileTypingStopsTheTuneAndStartsTheTitleTune) {
  d.ChooseMenu(1);
  d.EnterName("e");
  d.UntilState(Screen::Typing);
  const std::size_t mark = Mark();
  h.dev.PressEscape();
  d.Frame();
  ASSERT_EQ(d.g().ScreenState, Screen::Title);
  EXPECT_EQ(Since(mark), (Trail{"StopTune BGM.MID", "LoadTune title.mid", "SetRepeats title.mid 0",
                                "PlayTune title.mid"}));
}

TEST_F(GameCues, SeveralMissesBetweenTwoFramesGiveOneFlashAndOneMissSound) {
  d.ChooseMenu(1);
  d.EnterName("m");
  d.UntilState(Screen::Typing);
  d.Frame();
  const std::size_t mark = Mark();
  h.dev.Type("xyzq");
  d.Frame();
  EXPECT_EQ(d.g().MissCount, 4) << "each miss counts";
  EXPECT_EQ(BoxesInLastFrame(), 1);
  EXPECT_EQ(Since(mark), Trail{"RestartEffect miss.wav"});
  d.Frame();
  EXPECT_EQ(BoxesInLastFrame(), 0) << "the flash lasts one frame";
  EXPECT_EQ(Since(mark), Trail{"RestartEffect miss.wav"});
}

// GameEnd lasts one frame: an Escape in the batch of keys that ended the game
// finds it, and does nothing, as it does on the result.
TEST_F(GameCues, EscapeOnGameEndAndOnTheResultDoesNothing) {
  d.ChooseMenu(0);
  d.EnterName("r");
  for (int q = 1; q <= 4; ++q) {
    d.UntilState(Screen::Typing);
    h.dev.Type(d.Line());
    d.Frame();
  }
  d.UntilState(Screen::Typing);
  std::size_t mark = Mark();
  h.dev.Type(d.Line());
  h.dev.PressEscape();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Result);
  EXPECT_EQ(Since(mark), (Trail{"StopTune BGM.MID", "RestartEffect go.wav"})) << "no title tune";

  mark = Mark();
  h.dev.PressEscape();
  d.Frame(3);
  EXPECT_EQ(d.g().ScreenState, Screen::Result);
  EXPECT_EQ(Since(mark), Trail{});
}

}  // namespace
}  // namespace tavrin
