#include "screens/title_screen.h"

#include <string>
#include <string_view>

#include "effects/sparks.h"
#include "screens/play_screens.h"
#include "state/game_failure.h"
#include "state/layout.h"
#include "state/number_text.h"
#include "state/screen_colours.h"

namespace tavrin {

namespace {

// A colour cycle over TitleTick: each band holds up to and including `last`.
struct Band {
  int last;
  Rgb colour;
};
// Table A: the small heading and the question count pulse blue to pale blue.
constexpr Band kHeadingCycle[] = {
    {19, {0, 0, 255}},     {39, {63, 63, 255}},   {59, {127, 127, 255}},
    {79, {191, 191, 255}}, {99, {127, 127, 255}}, {119, {63, 63, 255}},
};
// Table B: the bank's title pulses dark red to pale red.
constexpr Band kTitleCycle[] = {
    {29, {190, 0, 0}},
    {59, {255, 85, 85}},
    {89, {255, 190, 190}},
    {119, {255, 85, 85}},
};

template <std::size_t N>
Rgb CycleColour(const Band (&cycle)[N], int tick) {
  for (const Band& band : cycle) {
    if (tick <= band.last) return band.colour;
  }
  throw GameFailure("title colour counter " + std::to_string(tick) + " out of its cycle");
}

constexpr int kTitleTicks = 120;

struct MenuEntry {
  std::u32string_view text;
  int y;
};
// Indexed by MenuChoice.
constexpr MenuEntry kMenu[] = {
    {U"練習モード", 280},
    {U"１０問挑戦モード", 320},
    {U"２０問挑戦モード", 360},
    {U"ランキングを見る", 400},
};

constexpr std::u32string_view kScrollMessage =
    U"I hope that a border of play and study disappears.";

}  // namespace

void TitleFrame(GameState& g) {
  Device& dx = *g.Dx;

  // Both colour tables read the counter before it advances in this frame.
  dx.SetForeColor(CycleColour(kHeadingCycle, g.TitleTick));
  dx.SetFontSize(20);
  dx.DrawText(10, 10, U"タイピング");
  static std::u32string count;
  count.clear();
  AppendDecimal(count, g.RecordCount - 1);
  count += U"問登録！";
  dx.DrawText(480, 130, count);

  dx.SetForeColor(CycleColour(kTitleCycle, g.TitleTick));
  // The title is sized to fit its length. A bank without a title line has
  // TitleLen 0, and the size would divide by zero: the game failed there.
  const int size = TitleFontSizeOf(g.TitleLen);
  dx.SetFontSize(size);
  dx.DrawText(TitleXOf(g.TitleLen, size), 50, g.QuestionText[0]);

  g.TitleTick += 1;
  if (g.TitleTick == kTitleTicks) g.TitleTick = 0;
  if (g.TitleTick == 0) LaunchShootingStar(g);

  dx.SetFontSize(24);
  dx.SetForeColor(kYellow);
  for (const MenuEntry& entry : kMenu) dx.DrawText(200, entry.y, entry.text);
  dx.SetFontSize(12);
  dx.DrawText(360, 290, U"（５問 記録はしない）");

  dx.SetForeColor(kWhite);
  dx.DrawText(200, 460, U"↑↓:選択　ENTER:開始　ESC:終了");
  // Drawn before it moves, so the first frame after a return shows it at 700.
  dx.DrawText(g.ScrollX, 220, kScrollMessage);
  g.ScrollX -= 1;
  if (g.ScrollX <= -500) g.ScrollX = 640;

  dx.SetFontSize(24);
  dx.DrawText(160, 280 + 40 * g.MenuChoice, U"→");
}

}  // namespace tavrin
