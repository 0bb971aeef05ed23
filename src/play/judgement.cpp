#include "play/judgement.h"

namespace tavrin {

void JudgeKeystroke(GameState&, char32_t) {}

}  // namespace tavrin
