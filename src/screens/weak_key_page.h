#pragma once
// The weak-key page (Screen::WeakKeyPage), drawn from g.WeakKeys over the
// sparks, as the game's own screens are: two keyboards with each key the
// lines asked for coloured by its miss rate (this game, and the last games
// of the player's name), the weakest and the slowest keys, and the speed and
// accuracy of the last games of this length under the name as two line
// charts, the game just played marked.

#include <string>

#include "state/game_state.h"

namespace tavrin {

void WeakKeyPageFrame(GameState& g);

// A key as the page and the lists name it: the character itself, or for
// keys that show nothing a short name (SPACE, Enter, BS, ESC, TAB, ^A ...).
std::u32string KeyNameOf(char32_t key);

// The colour of a key asked for this often and missed this often: green
// without a miss, turning yellow towards a miss in ten and red from a miss
// in five on.
Rgb MissRateColour(std::uint32_t asked, std::uint32_t missed);

}  // namespace tavrin
