#include "play/keyboard.h"

#include "shell/shutdown.h"

namespace tavrin {

void KeyDown(GameState& g, int keyCode, int) {
  if (g.ScreenState == Screen::Title && keyCode == 27) ShutDown(g);
}
void KeyPress(GameState&, char32_t) {}
void StartNameEntry(GameState&) {}
void ReturnToTitle(GameState&) {}

}  // namespace tavrin
