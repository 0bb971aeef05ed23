// The weak-key page: golden frames for a first game, a game after one other,
// and a game after many (other players' games among them), and what its
// colours and key names are.

#include "screens/weak_key_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datafiles/history_figures.h"
#include "device/recording/recording_device.h"
#include "support/golden.h"
#include "support/history_records.h"

namespace tavrin {
namespace {

using test::ExpectGolden;
using test::Key;
using test::RecordOf;

// The game just played: ten lines of "hujisan" and "tonegawa", the h missed
// three times (q typed twice, r once), the w once for a v, every key but the
// lines' first timed.
GameRecord JustPlayed() {
  return RecordOf(U"たろう", 10,
                  {Key(U'a', 15, 0, 15, 180), Key(U'e', 5, 0, 5, 240), Key(U'g', 5, 0, 5, 260),
                   Key(U'h', 5, 3, 0, 0), Key(U'i', 5, 0, 5, 150), Key(U'j', 5, 0, 5, 420), Key(U'n', 10, 0, 10, 200),
                   Key(U'o', 10, 0, 10, 170), Key(U's', 5, 0, 5, 230), Key(U't', 5, 0, 0, 0), Key(U'u', 5, 0, 5, 160),
                   Key(U'w', 5, 1, 5, 390)},
                  {{U'h', U'q', 2}, {U'h', U'r', 1}, {U'w', U'v', 1}}, 187.3, 94.87);
}

// An earlier game of the name, its scores and its weak keys varying with n.
GameRecord Earlier(int n, int length = 10, const std::u32string& name = U"たろう") {
  const std::uint32_t zMissed = n % 3;
  std::vector<test::Instead> instead;
  GameRecord r = RecordOf(name, length,
                          {Key(U'a', 20, 0, 18, 170 + n), Key(U'k', 8, n % 2, 6, 300), Key(U'z', 4, zMissed, 3, 500),
                           Key(U'-', 2, 1, 2, 650), Key(U'R', 1)},
                          {}, 120.0 + 3 * n, 90.0 + (n % 10));
  if (n % 2) AddInstead(r.instead, U'k', U'l', 1);
  if (zMissed) AddInstead(r.instead, U'z', U'x', zMissed);
  AddInstead(r.instead, U'-', U'0', 1);
  return r;
}

class WeakKeyPageGolden : public ::testing::Test {
 protected:
  WeakKeyPageGolden() {
    g.Dx = &dev;
    g.PlayerName = U"たろう";
    g.GameLength = 10;
  }
  std::vector<std::string> Page(const std::vector<GameRecord>& before) {
    g.WeakKeys = WeakKeyFiguresOf(JustPlayed(), before);
    dev.ClearLog();
    WeakKeyPageFrame(g);
    return dev.DescribeFrame(0);
  }

  RecordingDevice dev;
  std::unique_ptr<GameState> held = std::make_unique<GameState>();
  GameState& g = *held;
};

TEST_F(WeakKeyPageGolden, TheFirstGame) {
  ExpectGolden("weak_key_page_first_game", Page({}));
}

TEST_F(WeakKeyPageGolden, AfterOneGame) {
  ExpectGolden("weak_key_page_one_game", Page({Earlier(1)}));
}

TEST_F(WeakKeyPageGolden, AfterManyGamesOfSeveralPlayers) {
  std::vector<GameRecord> before;
  for (int n = 0; n < 45; ++n) {
    before.push_back(Earlier(n, n % 4 == 3 ? 20 : 10));
    if (n % 5 == 0) before.push_back(Earlier(n, 10, U"はなこ"));
  }
  const std::vector<std::string> page = Page(before);
  EXPECT_EQ(g.WeakKeys.recentGames, 20);
  EXPECT_EQ(g.WeakKeys.chart.size(), 30u);
  ExpectGolden("weak_key_page_many_games", page);
}

TEST(WeakKeyPage, KeysAreColouredByTheirMissRate) {
  struct Case {
    std::uint32_t asked, missed;
    Rgb colour;
  };
  const Case cases[] = {
      {10, 0, {0, 160, 0}},    {20, 1, {115, 195, 0}}, {10, 1, {230, 230, 0}},
      {20, 3, {230, 115, 0}},  {10, 2, {230, 0, 0}},   {3, 3, {230, 0, 0}},
  };
  for (const Case& c : cases) {
    const Rgb got = MissRateColour(c.asked, c.missed);
    EXPECT_EQ(got, c.colour) << c.missed << " of " << c.asked << ": (" << int{got.r} << "," << int{got.g} << ","
                             << int{got.b} << ")";
  }
}

TEST(WeakKeyPage, KeysThatShowNothingHaveNames) {
  const std::pair<char32_t, std::u32string> cases[] = {
      {U'r', U"r"}, {U'R', U"R"}, {U'-', U"-"}, {U'ー', U"ー"}, {U' ', U"SPACE"}, {13, U"Enter"},
      {8, U"BS"},   {27, U"ESC"}, {9, U"TAB"},  {0x7F, U"DEL"}, {1, U"^A"},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(KeyNameOf(key), name) << static_cast<int>(key);
}

}  // namespace
}  // namespace tavrin
