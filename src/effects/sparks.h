#pragma once
// The star sparks: one fixed pool of 153 slots, moved and drawn every frame.
// Slot 20 belongs to the title's shooting star and slots 50 to 152 to the
// Perfect! picture; every other spark takes the lowest free slot, and is
// dropped when none is free. Nothing here allocates.

#include "state/game_state.h"

namespace tavrin {

inline constexpr int kShootingStarSlot = 20;
inline constexpr int kPerfectFirstSlot = 50;
inline constexpr int kPerfectDots = 103;

struct GridDot {
  std::uint8_t col, row;
};
// The dots of the word Perfect!, in the order slots 50 to 152 take them.
extern const GridDot kPerfectPicture[kPerfectDots];

// Moves, fades and draws every live spark, slot 0 to 152 (frame step 4).
void MoveAndDrawSparks(GameState& g);
// One spark of the typing burst at the character just typed.
void TypingBurst(GameState& g);
// Doubles the velocity of every slot, live or not.
void MissScatter(GameState& g);
// The Perfect! picture, when no miss happened in the question.
void PerfectSet(GameState& g);
// The title's shooting star, in slot 20.
void LaunchShootingStar(GameState& g);
// Five sparkles across the name of a new record: row 0..4 of the left
// (speed) or right (accuracy) table of a ranking screen.
void LaunchRecordSparkles(GameState& g, int row, bool rightTable, Rgb colour);

}  // namespace tavrin
