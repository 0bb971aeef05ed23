#include "screens/title_screen.h"

namespace tavrin {

void TitleFrame(GameState&) {}

}  // namespace tavrin
