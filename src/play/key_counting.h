#pragma once
// Counting the player's keys into the record of the game being played
// (GameState::ThisGame), which the history keeps when the game is over
// (docs/history.md). Each keystroke judged while typing counts once:
//   - a hit counts the character of the shown line just typed as typed right:
//     in the game's own judgement the line's character, however it was typed
//     (f for the h of hu counts as h); in free romaji the key typed, which is
//     the key the matcher expected next on the spelling the player took;
//   - a miss counts the key expected next (ExpectedChar: the shown line's
//     next character) as missed, with the key typed in its place.
// A hit that is not the line's first is timed from the line's hit before
// it, so a miss on the way makes the key slower; the first key of a line
// has no key before it and is not timed. Key codes that are no character
// are counted as U+FFFD.

#include "state/game_state.h"

namespace tavrin {

// A game starts (GameIntro hands over to its first question): a fresh record
// with the name, length and judgement of the game.
void StartGameCounting(GameState& g);
// NextQuestion picked CurrentQuestion: the question before it gets its
// typing time, and this one is counted from here.
void StartQuestionCounting(GameState& g);
// In the hit path, once the typing position has moved past the key.
void CountRightKey(GameState& g);
// In the miss path, with ExpectedChar and TypedChar of the key judged.
void CountMissedKey(GameState& g);
// GameEnd: the record is completed with the scores the result shows and kept
// in the history, when there is one. A game left with Escape never gets here.
void KeepFinishedGame(GameState& g);

}  // namespace tavrin
