#pragma once
// Judgement of one typed character against the romaji line: the game's own,
// with the six accepted alternatives, or in free romaji the matcher's
// (romaji/matcher.h), with every other effect of a hit or a miss the same.

#include "state/game_state.h"

namespace tavrin {

// Readies the judgement of the question just picked: in free romaji its
// matcher and shown line (RomajiLen then the shown line's length); none when
// the line cannot be read back, which is then judged as usual.
void StartJudgement(GameState& g);

void JudgeKeystroke(GameState& g, char32_t code);

}  // namespace tavrin
