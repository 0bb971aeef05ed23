/*
 * Tab on the result screen works out the weak-key page's figures once, from this game and the
 * history kept before it, then shows the page; Tab or Escape on the page returns to the result
 * screen.
 */
#include "play/weak_key_page_keys.h"

#include <span>

#include "datafiles/history_figures.h"
#include "state/game_history.h"

namespace tavrin {

namespace {

void OpenWeakKeyPage(GameState& g) {
  std::span<const GameRecord> before;
  // Without a history the figures come from this game with an empty span of earlier games.
  if (g.History) {
    const std::vector<GameRecord>& recent = g.History->Recent();
    before = recent;
    // The game just played is the newest kept; the page counts it once.
    if (!recent.empty() && recent.back() == g.ThisGame) before = before.first(recent.size() - 1);
  }
  g.WeakKeys = WeakKeyFiguresOf(g.ThisGame, before);
  g.ScreenState = Screen::WeakKeyPage;
}

}  // namespace

void WeakKeyPageKeyDown(GameState& g, int keyCode) {
  if (g.ScreenState == Screen::Result && keyCode == kKeyTab) {
    OpenWeakKeyPage(g);
  } else if (g.ScreenState == Screen::WeakKeyPage && (keyCode == kKeyTab || keyCode == kKeyEscape)) {
    g.ScreenState = Screen::Result;
  }
}

}  // namespace tavrin
