#include "screens/ranking_screens.h"

#include <string_view>

#include "effects/sparks.h"
#include "state/screen_colours.h"

namespace tavrin {

namespace {

// What tells the two ranking screens apart.
struct RankingScreen {
  std::u32string_view heading;
  std::u32string_view keyHelp;  // holds one ideographic space
  RankTable GameState::*speed;  // left
  RankTable GameState::*accuracy;  // right
  Byte GameState::*newSpeedRow;
  Byte GameState::*newAccuracyRow;
  Rgb sparkle;
};

constexpr RankingScreen kRanking10{
    U"ランキング１０問", U"↓:２０問　ESC:タイトルに戻る",
    &GameState::Rank10Speed, &GameState::Rank10Acc,
    &GameState::NewRank10Speed, &GameState::NewRank10Acc,
    kYellow};
constexpr RankingScreen kRanking20{
    U"ランキング２０問", U"↑:１０問　ESC:タイトルに戻る",
    &GameState::Rank20Speed, &GameState::Rank20Acc,
    &GameState::NewRank20Speed, &GameState::NewRank20Acc,
    kPaleCyan};

// Three ideographic spaces between the two column names.
constexpr std::u32string_view kColumnHeading = U"SPEED[TYPE/MIN.]　　　PERCENTAGE[%]";
constexpr std::u32string_view kRowLabels[kRankRows] = {U"1ST", U"2ND", U"3RD", U"4TH", U"5TH"};
constexpr int kFramesPerSparkle = 30;

void RankingFrame(GameState& g, const RankingScreen& screen) {
  Device& dx = *g.Dx;
  dx.SetFontSize(50);
  dx.SetForeColor(kWhite);
  dx.DrawText(52, 30, screen.heading);

  dx.SetFontSize(12);
  dx.SetForeColor(kWhite);
  dx.DrawText(200, 460, screen.keyHelp);

  RankByouga(g);

  const RankTable& left = g.*screen.speed;
  const RankTable& right = g.*screen.accuracy;
  for (int r = 0; r < kRankRows; ++r) {
    const int y = 40 * r + 180;
    dx.DrawText(80, y, left[r].name);
    dx.DrawText(254, y, left[r].value);
    dx.DrawText(380, y, right[r].name);
    dx.DrawText(555, y, right[r].value);
  }

  // One timer for both screens, kept between visits: switching screens does
  // not restart the sparkles.
  g.SparkleTick += 1;
  if (g.SparkleTick == kFramesPerSparkle) {
    g.SparkleTick = 0;
    LaunchRecordSparkles(g, g.*screen.newSpeedRow, false, screen.sparkle);
    LaunchRecordSparkles(g, g.*screen.newAccuracyRow, true, screen.sparkle);
  }
}

}  // namespace

void RankByouga(GameState& g) {
  // Sets no colour: these texts take the white the screen set before.
  Device& dx = *g.Dx;
  dx.SetFontSize(20);
  dx.DrawText(100, 120, kColumnHeading);
  for (int r = 0; r < kRankRows; ++r) dx.DrawText(0, 40 * r + 180, kRowLabels[r]);
}

void Ranking10Frame(GameState& g) { RankingFrame(g, kRanking10); }
void Ranking20Frame(GameState& g) { RankingFrame(g, kRanking20); }

}  // namespace tavrin
