#include "effects/sparks.h"

namespace tavrin {

const GridDot kPerfectPicture[kPerfectDots] = {};

void MoveAndDrawSparks(GameState&) {}
void TypingBurst(GameState&) {}
void MissScatter(GameState&) {}
void PerfectSet(GameState&) {}
void LaunchShootingStar(GameState&) {}
void LaunchRecordSparkles(GameState&, int, bool, Rgb) {}

}  // namespace tavrin
