#pragma once
// Drives whole games on the recording backend: menu, name, questions.

#include <gtest/gtest.h>

#include "support/game_harness.h"

namespace tavrin::test {

class PlayDriver {
 public:
  explicit PlayDriver(GameHarness& harness) : h(harness) {}

  GameState& g() { return h.g(); }

  void Frame(int n = 1) {
    ASSERT_FALSE(h.Frames(n)) << "the program ended";
  }

  // From the title: moves the cursor to the entry and presses Enter.
  void ChooseMenu(int choice) {
    while (g().MenuChoice != choice) {
      h.dev.KeyDown(kKeyDown);
      Frame();
    }
    h.dev.PressEnter();
    Frame();
  }

  // On name entry: types the name (replacing nothing) and confirms it.
  void EnterName(const std::string& name) {
    h.dev.Type(name);
    Frame();
    h.dev.Advance(25);
    h.dev.PressEnter();
    Frame();
    ASSERT_EQ(g().ScreenState, Screen::GameIntro);
  }

  // On a question: waits for typing, lets `waitFrames` frames of typing time
  // pass, then types the keys in one batch and lets a frame take them.
  void Answer(const std::string& keys, int waitFrames = 10) {
    UntilState(Screen::Typing);
    Frame(waitFrames);
    h.dev.Type(keys);
    Frame();
  }

  // From the title: a 10-question game under the name, every question
  // answered with `keys`, to its result screen; Enter there enters the
  // result, and the ranking screen follows.
  void PlayChallenge(const std::string& name, const std::string& keys) {
    ChooseMenu(1);
    EnterName(name);
    for (int q = 1; q <= 10; ++q) Answer(keys);
    UntilState(Screen::Result);
    h.dev.PressEnter();
    Frame();
  }

  void UntilState(Screen state, int maxFrames = 1000) {
    ASSERT_TRUE(h.RunUntil([state](GameState& s) { return s.ScreenState == state; }, maxFrames))
        << "never reached state " << static_cast<int>(state);
  }

  // The romaji line of the question being asked.
  std::string Line() { return ToUtf8(g().RomajiText[g().CurrentQuestion]); }

  GameHarness& h;
};

}  // namespace tavrin::test
