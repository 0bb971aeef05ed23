/*
 * Draws the weak-key page from g.WeakKeys, top to bottom: a heading and the player's name, two
 * keyboards (this game at kLeftX, the recent games at kRightX) with a colour legend, the lists of
 * the weakest and slowest keys, then speed and accuracy line charts over f.chart. WeakKeyPageFrame
 * calls the helpers in that order. Each helper sets its own font size and colours, since the
 * Device keeps them from one draw to the next. KeyNameOf names keys for both lists, and
 * MissRateColour colours both the keys and the legend swatches.
 */
#include "screens/weak_key_page.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "screens/play_screens.h"
#include "state/number_text.h"

namespace tavrin {

namespace {

// Half-width characters at size 12 are 8 pixels wide.
constexpr int kHalfWidth12 = 8;

constexpr Rgb kGrey{127, 127, 127};
constexpr Rgb kBlack{0, 0, 0};
// Fill for a key with no figures; DrawLegend tells its last swatch apart by this colour, which no
// MissRateColour result equals (those keep red or green at 160 or more).
constexpr Rgb kUnaskedFill{48, 48, 48};
constexpr Rgb kUnaskedOutline{96, 96, 96};
constexpr Rgb kSpeedLine{159, 255, 255};     // the sparks of a 20-question game
constexpr Rgb kAccuracyLine{255, 127, 63};   // the Perfect picture of a 10-question game

// ---- The keyboards --------------------------------------------------------

constexpr int kKeyPitch = 24;
constexpr int kKeySize = 22;
struct KeyRow {
  std::u32string_view keys;
  int offset;  // how far the row is set in from the keyboard's left edge
};
constexpr KeyRow kRows[] = {
    {U"1234567890-", 0},
    {U"qwertyuiop", 8},
    {U"asdfghjkl;", 14},
    {U"zxcvbnm,./", 20},
};
// The space bar lies under c to b of the lowest row.
constexpr int kSpaceFrom = 2, kSpaceKeys = 5;
constexpr int kKeyboardY = 64;
constexpr int kLeftX = 24, kRightX = 344;

// A key's figures on a keyboard: a letter's key counts its capital too.
KeyFigures OnKey(const std::vector<KeyFigures>& keys, char32_t key) {
  // Starts from a default KeyFigures and adds every entry that matches, so a key listed twice, or
  // as a letter and its capital, is summed: 'a' takes the figures of both 'a' and 'A'.
  KeyFigures sum;
  for (const KeyFigures& k : keys) {
    const bool capital = key >= U'a' && key <= U'z' && k.key == key - U'a' + U'A';
    if (k.key == key || capital) {
      sum.right += k.right;
      sum.missed += k.missed;
    }
  }
  return sum;
}

void DrawKey(Device& dx, int x, int y, int width, char32_t key, const std::vector<KeyFigures>& keys) {
  // A key is drawn as unasked, dark and without a rate colour, when it was neither hit nor missed;
  // otherwise its fill comes from its miss rate.
  const KeyFigures k = OnKey(keys, key);
  const bool asked = k.Asked() > 0;
  dx.SetFillColor(asked ? MissRateColour(k.Asked(), k.missed) : kUnaskedFill);
  dx.SetForeColor(asked ? kWhite : kUnaskedOutline);
  dx.DrawBox(x, y, x + width - 1, y + kKeySize - 1);
  // The space bar is a bare box without a label.
  if (key == U' ') return;
  dx.SetForeColor(asked ? kBlack : kGrey);
  // Centres one half-width character in the key: for a 22-pixel key, (22 - 8) / 2 puts it 7 pixels
  // in.
  dx.DrawText(x + (width - kHalfWidth12) / 2, y + 3, std::u32string_view(&key, 1));
}

void DrawKeyboard(Device& dx, int x0, const std::vector<KeyFigures>& keys) {
  dx.SetFontSize(12);
  for (int r = 0; r < static_cast<int>(std::size(kRows)); ++r) {
    const KeyRow& row = kRows[r];
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      // Row r sits kKeyPitch lower than the row above, starting at y 64, and each row is shifted
      // right by its offset; for example, the 'z' row's first key is at x0 + 20, y 136.
      DrawKey(dx, x0 + row.offset + static_cast<int>(i) * kKeyPitch, kKeyboardY + r * kKeyPitch, kKeySize,
              row.keys[i], keys);
    }
  }
  const KeyRow& lowest = kRows[std::size(kRows) - 1];
  // The space bar is a fifth row at y 160, starting two keys into the lowest row (x0 + 68). It is
  // 5 * 24 - 2 = 118 pixels wide, so its right edge lines up with the keys above it, which leave a
  // 2-pixel gap at each pitch.
  DrawKey(dx, x0 + lowest.offset + kSpaceFrom * kKeyPitch, kKeyboardY + 4 * kKeyPitch,
          kSpaceKeys * kKeyPitch - (kKeyPitch - kKeySize), U' ', keys);
}

// Swatches of the colours under the keyboards.
void DrawLegend(Device& dx) {
  struct Swatch {
    Rgb fill;
    int x;
    std::u32string_view text;
  };
  // The three rate swatches sample MissRateColour at no miss, one in ten and two in ten, the
  // points where its gradient turns amber and then reaches full red.
  const Swatch swatches[] = {
      {MissRateColour(10, 0), kLeftX, U"ミスなし"},
      {MissRateColour(10, 1), kLeftX + 104, U"ミス１割"},
      {MissRateColour(10, 2), kLeftX + 208, U"ミス２割～"},
      {kUnaskedFill, kLeftX + 328, U"出てこないキー"},
  };
  dx.SetFontSize(12);
  for (const Swatch& s : swatches) {
    dx.SetFillColor(s.fill);
    dx.SetForeColor(s.fill == kUnaskedFill ? kUnaskedOutline : kWhite);
    dx.DrawBox(s.x, 192, s.x + 13, 205);
    dx.SetForeColor(kWhite);
    dx.DrawText(s.x + 20, 190, s.text);
  }
}

// ---- The lists ------------------------------------------------------------

constexpr int kListY = 218;
constexpr int kListRowY = 240;
constexpr int kListPitch = 20;

// A rate as a percentage with one decimal, in the game's way of writing
// numbers (no zero before the point).
std::u32string Percent(std::uint32_t part, std::uint32_t whole) {
  // A zero whole gives 0 rather than dividing by zero; 3 missed of 40 asked gives 7.5 before the
  // percent sign.
  std::u32string text = SpeedTextOf(static_cast<float>(whole == 0 ? 0.0 : 100.0 * part / whole));
  text += U'%';
  return text;
}

// A list's heading in yellow, then white for its rows; with no rows, the
// line that says so. True when the rows follow.
bool DrawListHeading(Device& dx, int x, std::u32string_view heading, bool empty, std::u32string_view none) {
  dx.SetFontSize(12);
  dx.SetForeColor(kYellow);
  dx.DrawText(x, kListY, heading);
  dx.SetForeColor(kWhite);
  // The empty-list line is indented 8 pixels, like the rows, and drawn in the white just set,
  // which the callers' rows also use.
  if (empty) dx.DrawText(x + 8, kListRowY, none);
  return !empty;
}

void DrawWeakest(Device& dx, const WeakKeyFigures& f) {
  if (!DrawListHeading(dx, kLeftX, U"ミスが多いキー", f.weakest.empty(), U"ミスなし！お見事！")) return;
  int y = kListRowY;
  for (const WeakKey& w : f.weakest) {
    const KeyFigures& k = w.figures;
    dx.DrawText(kLeftX + 8, y, KeyNameOf(k.key));
    dx.DrawText(kLeftX + 56, y, Percent(k.missed, k.Asked()));
    std::u32string counts;
    AppendDecimal(counts, k.missed);
    counts += U'/';
    AppendDecimal(counts, k.Asked());
    dx.DrawText(kLeftX + 128, y, counts);
    // A zero in `instead` means no other key was recorded for this one, and the arrow part is left
    // out; otherwise it shows, say, "a → s ×3".
    if (w.instead != 0) {
      std::u32string instead = KeyNameOf(k.key);
      instead += U" → ";
      instead += KeyNameOf(w.instead);
      instead += U" ×";
      AppendDecimal(instead, w.insteadCount);
      dx.DrawText(kLeftX + 200, y, instead);
    }
    y += kListPitch;
  }
}

void DrawSlowest(Device& dx, const WeakKeyFigures& f) {
  if (!DrawListHeading(dx, kRightX, U"時間がかかるキー", f.slowest.empty(), U"まだ計れていません")) return;
  int y = kListRowY;
  for (const KeyFigures& k : f.slowest) {
    dx.DrawText(kRightX + 8, y, KeyNameOf(k.key));
    std::u32string mean;
    // The mean is written as a whole number of milliseconds.
    AppendDecimal(mean, static_cast<long long>(k.MeanMs()));
    mean += U"ms";
    dx.DrawText(kRightX + 64, y, mean);
    y += kListPitch;
  }
}

// ---- The charts -----------------------------------------------------------

constexpr int kChartCaptionY = 344;
constexpr int kChartTop = 368, kChartBottom = 448;
constexpr int kAxisInset = 40;   // room for the scale's numbers left of the axis
constexpr int kChartWidth = 232;

struct Chart {
  int x0;                       // left edge of the chart's room
  std::u32string_view caption;
  Rgb colour;
  double lo, hi;
  std::optional<double> ChartPoint::*value;
  std::u32string (*text)(float);
};

int AxisX(const Chart& c) { return c.x0 + kAxisInset; }

int PointX(const Chart& c, int i) {
  // Spreads up to 30 games over the chart's 232 pixels with 8 pixels kept at each end: game 0 sits
  // at AxisX + 8 and game 29 at AxisX + 224, about 7.4 pixels apart.
  return AxisX(c) + 8 + static_cast<int>(std::lround(static_cast<double>(i) * (kChartWidth - 16) /
                                                       static_cast<double>(30 - 1)));
}

int PointY(const Chart& c, double v) {
  // Values are clamped to the scale, and a scale with hi not above lo puts every point on the
  // bottom line; with lo 0 and hi 100, a value of 50 gives share 0.5 and y 448 - 40 = 408.
  const double share = c.hi > c.lo ? (std::clamp(v, c.lo, c.hi) - c.lo) / (c.hi - c.lo) : 0.0;
  return kChartBottom - static_cast<int>(std::lround(share * (kChartBottom - kChartTop)));
}

std::u32string ScaleText(double v) {
  std::u32string text;
  AppendDecimal(text, std::llround(v));
  return text;
}

void DrawChart(Device& dx, const Chart& c, const std::vector<ChartPoint>& points) {
  dx.SetFontSize(12);
  dx.SetForeColor(kYellow);
  dx.DrawText(c.x0, kChartCaptionY, c.caption);

  dx.SetForeColor(kGrey);
  dx.DrawLine(AxisX(c), kChartTop, AxisX(c), kChartBottom);
  dx.DrawLine(AxisX(c), kChartBottom, AxisX(c) + kChartWidth, kChartBottom);
  dx.SetForeColor(kWhite);
  for (double v : {c.hi, c.lo}) {
    const std::u32string text = ScaleText(v);
    // The scale's numbers are right-aligned 4 pixels left of the axis and centred on their line:
    // "100" takes 24 pixels, so it starts at AxisX - 28.
    dx.DrawText(AxisX(c) - 4 - kHalfWidth12 * static_cast<int>(text.size()), PointY(c, v) - 8, text);
  }

  dx.SetForeColor(c.colour);
  std::optional<std::pair<int, int>> previous;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::optional<double>& v = points[i].*c.value;
    // A game without this figure breaks the line: the next point starts a new segment instead of
    // joining across the gap.
    if (!v) {
      previous.reset();
      continue;
    }
    const int x = PointX(c, static_cast<int>(i)), y = PointY(c, *v);
    if (previous) dx.DrawLine(previous->first, previous->second, x, y);
    dx.DrawCircle(x, y, 1);
    previous = {x, y};
  }
  // The game just played: ringed, with its figure as the result showed it.
  if (!points.empty() && points.back().*c.value) {
    const double v = *(points.back().*c.value);
    const int x = PointX(c, static_cast<int>(points.size()) - 1), y = PointY(c, v);
    dx.SetForeColor(kYellow);
    dx.DrawCircle(x, y, 3);
    const std::u32string text = c.text(static_cast<float>(v));
    // The label is pulled left so it never runs past the chart's right edge. It goes 20 pixels
    // above the ring unless that would start above y 352, and then 4 pixels below it.
    dx.DrawText(std::min(x - 4, AxisX(c) + kChartWidth - kHalfWidth12 * static_cast<int>(text.size())),
                y - 20 < kChartTop - 16 ? y + 4 : y - 20, text);
  }
}

// The speed scale runs from 0 to the fastest game, rounded up to 50s; the
// accuracy scale from the poorest game, rounded down to 10s, to 100.
std::pair<double, double> Scales(const std::vector<ChartPoint>& points) {
  double fastest = 0, poorest = 100;
  for (const ChartPoint& p : points) {
    if (p.speed) fastest = std::max(fastest, *p.speed);
    if (p.accuracy) poorest = std::min(poorest, *p.accuracy);
  }
  // Without any speed figure, fastest stays 0 and the scale is 0 to 50; a fastest game of 123
  // gives ceil(2.46) * 50 = 150.
  const double speedHi = std::max(50.0, std::ceil(fastest / 50) * 50);
  // A poorest game of 87.3 gives 80. Capping the bottom at 90 keeps a span of at least 10 even
  // when every game scored 100.
  const double accuracyLo = std::min(90.0, std::floor(poorest / 10) * 10);
  return {speedHi, accuracyLo};
}

}  // namespace

std::u32string KeyNameOf(char32_t key) {
  switch (key) {
    case U' ': return U"SPACE";
    case 8: return U"BS";
    case 9: return U"TAB";
    case 13: return U"Enter";
    case 27: return U"ESC";
    case 0x7F: return U"DEL";
    default: break;
  }
  // Any other control code below 0x20 is written with a caret and its letter: 1 becomes ^A. The
  // named codes above win over this rule.
  if (key < 0x20) return std::u32string{U'^', static_cast<char32_t>(key + 0x40)};
  return std::u32string(1, key);
}

Rgb MissRateColour(std::uint32_t asked, std::uint32_t missed) {
  constexpr Rgb kGreen{0, 160, 0}, kAmber{230, 230, 0}, kScarlet{230, 0, 0};
  // The rate is treated as 0 when nothing was asked, so the colour is green.
  const double rate = asked == 0 ? 0.0 : static_cast<double>(missed) / asked;
  auto mix = [](Rgb a, Rgb b, double t) {
    auto one = [t](std::uint8_t x, std::uint8_t y) {
      // The uint8 channels widen to int, so (y - x) may be negative and the mix can fade a channel
      // down as well as up; for example, green's 160 towards amber's 230 at t 0.5 gives 195.
      return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return Rgb{one(a.r, b.r), one(a.g, b.g), one(a.b, b.b)};
  };
  // Up to one miss in ten, the colour runs from green to amber; 1 of 10 gives exactly amber.
  // Beyond that it runs from amber to scarlet, clamped at t 1, so a rate of two in ten or more is
  // full scarlet.
  if (rate <= 0.1) return mix(kGreen, kAmber, rate / 0.1);
  return mix(kAmber, kScarlet, std::min(1.0, (rate - 0.1) / 0.1));
}

void WeakKeyPageFrame(GameState& g) {
  Device& dx = *g.Dx;
  const WeakKeyFigures& f = g.WeakKeys;

  dx.SetFontSize(24);
  dx.SetForeColor(kYellow);
  dx.DrawText(16, 6, U"苦手キー");
  dx.SetFontSize(12);
  dx.SetForeColor(kWhite);
  // Only a 5-question game is labelled as practice; every other length is labelled as a challenge.
  std::u32string who(g.GameLength == 5 ? U"練習者：" : U"挑戦者：");
  who += g.PlayerName;
  dx.DrawText(200, 18, who);

  std::u32string recent(U"最近");
  AppendDecimal(recent, f.recentGames);
  recent += U"回";
  dx.DrawText(kLeftX, 44, U"今回");
  dx.DrawText(kRightX, 44, recent);
  DrawKeyboard(dx, kLeftX, f.thisGame);
  DrawKeyboard(dx, kRightX, f.recent);
  DrawLegend(dx);

  DrawWeakest(dx, f);
  DrawSlowest(dx, f);

  // Which games the charts show: this length, the last so many.
  std::u32string games(U"（");
  // The caption names the length of game and how many games the charts hold, for example
  // "（10問・12回）" under both charts.
  AppendDecimal(games, f.length);
  games += U"問・";
  AppendDecimal(games, static_cast<long long>(f.chart.size()));
  games += U"回）";
  const std::u32string speedCaption = U"速度の移り変わり" + games;
  const std::u32string accuracyCaption = U"確率の移り変わり" + games;
  const auto [speedHi, accuracyLo] = Scales(f.chart);
  DrawChart(dx, {kLeftX, speedCaption, kSpeedLine, 0, speedHi, &ChartPoint::speed, SpeedTextOf}, f.chart);
  DrawChart(dx, {kRightX, accuracyCaption, kAccuracyLine, accuracyLo, 100, &ChartPoint::accuracy, AccuracyTextOf},
            f.chart);

  dx.SetFontSize(12);
  dx.SetForeColor(kWhite);
  dx.DrawText(200, 460, U"TAB/ESC:結果に戻る");
}

}  // namespace tavrin
