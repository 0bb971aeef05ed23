#include "play/judgement.h"

#include <cmath>

#include "effects/sparks.h"
#include "play/key_counting.h"
#include "romaji/matcher.h"
#include "sound/cues.h"

namespace tavrin {
namespace {

// The longest line RomajiLen holds.
constexpr std::size_t kMaxFreeLine = 255;

// The accepted alternatives. Table A looks at the line's character before the
// expected one, table B at the one after it; both at the line, never at what
// was typed.
struct AlternativeA {
  char32_t previous, expected, typed;
};
constexpr AlternativeA kTableA[] = {
    {U's', U'h', U'y'},
    {U'n', U'd', U't'},
    {U'i', U'b', U'h'},
};

struct AlternativeB {
  char32_t expected, typed, next;
};
constexpr AlternativeB kTableB[] = {
    {U'h', U'f', U'u'},
    {U'j', U'z', U'i'},
    {U't', U'c', U'h'},
};

// The character at a 1-based position of the line; 0 past its end.
char32_t CharAt(const std::u32string& line, int position) {
  if (position < 1 || position > static_cast<int>(line.size())) return 0;
  return line[position - 1];
}

// Kept on purpose [genre-flicker]: every hit darkens the genre line, which
// brightens by one step a frame.
void DarkenGenreLine(GameState& g) {
  for (Int16* c : {&g.GenreColor.r, &g.GenreColor.g, &g.GenreColor.b}) {
    // floor(20u) of the exact product, as every random choice takes it.
    int value = *c - static_cast<int>(std::floor(20.0 * g.Dx->Rnd()));
    *c = value < 0 ? 0 : value;
  }
}

// In free romaji the shown line follows the spellings the keys chose; the
// typed part is TypedPos characters long.
void FollowFreeLine(GameState& g) {
  const RomajiMatcher& m = *g.FreeMatcher;
  g.FreeLine.assign(m.Typed());
  g.FreeLine += m.Rest();
  g.RomajiLen = static_cast<long long>(g.FreeLine.size());
}

// Whether the hit just counted completes the line. In free romaji the number
// of keys depends on the spellings, so the matcher tells.
bool LineComplete(const GameState& g) {
  return g.FreeMatcher ? g.FreeMatcher->Finished() : g.TypedPos == g.RomajiLen;
}

void Hit(GameState& g) {
  DarkenGenreLine(g);
  if (g.GameLength == 10) g.BurstExtra = 0;
  if (g.GameLength == 20) g.BurstExtra = 1;
  if (g.GameLength == 10 || g.GameLength == 20) {
    for (int i = 0; i <= g.BurstExtra; ++i) TypingBurst(g);
  }
  PlayOK(g);
  g.CorrectCount += 1;
  g.TypedPos += 1;
  if (g.FreeMatcher) FollowFreeLine(g);
  CountRightKey(g);
  if (LineComplete(g)) {
    if (g.GameLength != 5) PerfectSet(g);
    if (g.QuestionNo == g.GameLength) {
      // Kept on purpose [last-key-unscored]: no Typing frame follows, so the
      // speed and accuracy stay as the frame before worked them out.
      g.ScreenState = Screen::GameEnd;
      g.QuestionNo = 0;
    } else {
      g.ScreenState = Screen::NextQuestion;
    }
  }
}

void Miss(GameState& g) {
  g.MissFlash = kTrue;
  g.MissCount += 1;
  g.PerfectFlag = kFalse;
  MissScatter(g);
  CountMissedKey(g);
}

// Free romaji: the matcher judges the key; a hit and a miss then have every
// effect of the game's own. ExpectedChar is the shown line's next character.
void JudgeFreeKeystroke(GameState& g, char32_t code) {
  RomajiMatcher& m = *g.FreeMatcher;
  g.TypedChar.assign(1, code);
  // One character as the standard judgement takes it; assign(rest, 0, 1) made
  // GCC 12 warn of an overlapping copy (-Wrestrict), a known false positive.
  g.ExpectedChar.clear();
  if (!m.Rest().empty()) g.ExpectedChar.assign(1, m.Rest().front());
  if (m.Type(code)) {
    Hit(g);
  } else {
    Miss(g);
  }
}

}  // namespace

void StartJudgement(GameState& g) {
  g.FreeMatcher.reset();
  if (g.Romaji != RomajiMode::Free) return;
  auto matcher = RomajiMatcher::ForLine(g.RomajiText[g.CurrentQuestion]);
  // A line that cannot be read back, or whose shown line could outgrow what
  // RomajiLen holds, is judged as usual.
  if (!matcher || matcher->LongestShownLine() > kMaxFreeLine) return;
  g.FreeMatcher = std::move(matcher);
  // Reserved once, so that following the player allocates nothing.
  g.FreeLine.reserve(g.FreeMatcher->LongestShownLine());
  FollowFreeLine(g);
}

void JudgeKeystroke(GameState& g, char32_t code) {
  if (g.FreeMatcher) {
    JudgeFreeKeystroke(g, code);
    return;
  }
  const std::u32string& line = g.RomajiText[g.CurrentQuestion];
  const int pos = g.TypedPos;
  const char32_t expected = CharAt(line, pos + 1);
  g.TypedChar.assign(1, code);
  g.ExpectedChar.clear();
  if (expected) g.ExpectedChar.assign(1, expected);

  bool hit = expected != 0 && code == expected;
  if (pos > 0) {
    const char32_t previous = CharAt(line, pos);
    for (const AlternativeA& row : kTableA) {
      if (previous == row.previous && expected == row.expected && code == row.typed) hit = true;
    }
  }
  const char32_t next = CharAt(line, pos + 2);
  for (const AlternativeB& row : kTableB) {
    if (expected == row.expected && code == row.typed && next == row.next) hit = true;
  }

  if (hit) {
    Hit(g);
  } else {
    Miss(g);
  }
}

}  // namespace tavrin
