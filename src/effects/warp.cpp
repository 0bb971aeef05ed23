#include "effects/warp.h"

namespace tavrin {

void MoveAndDrawWarp(GameState&) {}

}  // namespace tavrin
