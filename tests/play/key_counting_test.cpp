// Counting each key judged into the game's record: what counts as the key
// typed right, what as the key missed and the key typed instead, in the
// game's own judgement and in free romaji, and how a key is timed.

#include "play/key_counting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/utf8.h"
#include "play/judgement.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

// The record's keys as "key right/missed" with the keys typed instead and
// their counts; control characters as <code>.
std::string Tally(const GameRecord& r) {
  // Appended piece by piece: "<" + a string makes GCC 12 warn of an
  // overlapping copy at -O3 (-Wrestrict), a known false positive.
  auto name = [](char32_t c) {
    if (c >= 0x20) return ToUtf8(std::u32string(1, c));
    std::string code = "<";
    code += std::to_string(c);
    code += '>';
    return code;
  };
  std::string text;
  for (const KeyFigures& k : r.keys) {
    if (!text.empty()) text += ", ";
    text += name(k.key);
    text += ' ';
    text += std::to_string(k.right);
    text += '/';
    text += std::to_string(k.missed);
    for (const KeyInstead& i : r.instead) {
      if (i.key != k.key) continue;
      text += ' ';
      text += name(i.typed);
      text += std::to_string(i.count);
    }
  }
  return text;
}

// A line being typed in a practice game, judged key by key.
class Counting {
 public:
  Counting(RomajiMode mode, const std::u32string& line) {
    g.Dx = &dev;
    g.Romaji = mode;
    g.ScreenState = Screen::Typing;
    g.GameLength = 5;
    g.QuestionNo = 1;
    g.CurrentQuestion = 1;
    g.RecordCount = 2;
    g.RomajiText[1] = line;
    g.RomajiLen = static_cast<long long>(line.size());
    g.PlayerName = U"たろう";
    StartGameCounting(g);
    StartJudgement(g);
  }
  // The keys, one at a time, at the given times; stops with the line.
  void Type(std::u32string_view keys, std::uint32_t msApart = 100) {
    for (char32_t key : keys) {
      if (g.ScreenState != Screen::Typing) return;
      dev.Advance(msApart);
      JudgeKeystroke(g, key);
    }
  }

  RecordingDevice dev;
  std::unique_ptr<GameState> held = std::make_unique<GameState>();
  GameState& g = *held;
};

TEST(KeyCounting, WhatEachKeyJudgedCountsFor) {
  constexpr auto kStandard = RomajiMode::Standard;
  constexpr auto kFree = RomajiMode::Free;
  struct Case {
    const char* what;
    RomajiMode mode;
    const char32_t* line;
    const char32_t* keys;
    const char* tally;
  };
  const Case cases[] = {
      {"a q on the line's h: h missed, q typed instead", kStandard, U"hai", U"qhai", "a 1/0, h 1/1 q1, i 1/0"},
      {"f for the h of hu counts as h typed right", kStandard, U"hu", U"fu", "h 1/0, u 1/0"},
      {"z for the j of ji as j", kStandard, U"ji", U"zi", "i 1/0, j 1/0"},
      {"c for a t before h as t", kStandard, U"thi", U"chi", "h 1/0, i 1/0, t 1/0"},
      {"y for an h after s as h", kStandard, U"sha", U"sya", "a 1/0, h 1/0, s 1/0"},
      {"t for a d after n as d", kStandard, U"nda", U"nta", "a 1/0, d 1/0, n 1/0"},
      {"h for a b after i as b", kStandard, U"iba", U"iha", "a 1/0, b 1/0, i 1/0"},
      {"f where no u follows is a miss of h", kStandard, U"ha", U"fha", "a 1/0, h 1/1 f1"},
      {"a capital is a miss of the small letter", kStandard, U"a", U"Aa", "a 1/1 A1"},
      {"Enter and BackSpace typed instead", kStandard, U"a", U"\r\ba", "a 1/2 <8>1 <13>1"},
      {"an empty line asks for no key", kStandard, U"", U"ab", ""},
      {"free: si for shi, each key counted as typed", kFree, U"shi", U"si", "i 1/0, s 1/0"},
      {"free: ti for chi", kFree, U"chi", U"ti", "i 1/0, t 1/0"},
      {"free: a miss names the shown line's next key (h), though i would do", kFree, U"shi", U"sqi",
       "h 0/1 q1, i 1/0, s 1/0"},
      {"free: a miss on the first key", kFree, U"shi", U"xshi", "h 1/0, i 1/0, s 1/1 x1"},
      {"free: zi for the ji of kanji", kFree, U"kanji", U"kanzi",
       "a 1/0, i 1/0, k 1/0, n 1/0, z 1/0"},
  };
  for (const Case& c : cases) {
    Counting counting(c.mode, c.line);
    counting.Type(c.keys);
    EXPECT_EQ(Tally(counting.g.ThisGame), c.tally) << c.what;
    std::uint32_t right = 0;
    for (const KeyFigures& k : counting.g.ThisGame.keys) right += k.right;
    EXPECT_EQ(right, static_cast<std::uint32_t>(counting.g.CorrectCount)) << c.what << ": every hit counts one key";
  }
}

TEST(KeyCounting, AKeyIsTimedFromTheLinesHitBeforeItNotTheFirstOfALine) {
  Counting counting(RomajiMode::Standard, U"abc");
  GameState& g = counting.g;
  counting.Type(U"a", 5000);  // the time spent reading the line is not the a's
  counting.Type(U"x", 100);   // a miss on the way to the b
  counting.Type(U"b", 200);
  counting.Type(U"c", 50);
  ASSERT_EQ(g.ScreenState, Screen::NextQuestion);
  const auto& k = g.ThisGame.keys;
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(k[0].timed, 0u) << "a";
  EXPECT_EQ(std::pair(k[1].timed, k[1].timeMs), std::pair(1u, std::uint64_t{300})) << "b, the miss included";
  EXPECT_EQ(std::pair(k[2].timed, k[2].timeMs), std::pair(1u, std::uint64_t{50})) << "c";

  // The next line's first key is not timed either.
  g.ScreenState = Screen::Typing;
  g.TypedPos = 0;
  counting.Type(U"a", 7000);
  EXPECT_EQ(g.ThisGame.keys[0].timed, 0u);
  EXPECT_EQ(g.ThisGame.keys[0].right, 2u);
}

TEST(KeyCounting, KeyCodesThatAreNoCharacterCountAsTheReplacementCharacter) {
  Counting counting(RomajiMode::Standard, U"a");
  counting.Type(std::u32string{0xD800, 0x110000, U'a'});
  EXPECT_EQ(Tally(counting.g.ThisGame), "a 1/2 \xEF\xBF\xBD" "2");
}

}  // namespace
}  // namespace tavrin
