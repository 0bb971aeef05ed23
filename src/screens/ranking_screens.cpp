#include "screens/ranking_screens.h"

namespace tavrin {

void RankByouga(GameState&) {}
void Ranking10Frame(GameState&) {}
void Ranking20Frame(GameState&) {}

}  // namespace tavrin
