// A name entered in a game goes into the ranking file and must come back as
// the game showed it when the program starts again.

#include <gtest/gtest.h>

#include <memory>

#include "datafiles/ranking.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;

// Plays a 10-question game under the name, enters the result and ends the
// program with Escape, then reads the ranking file it wrote.
struct SavedName {
  std::u32string shown;  // the name as the game held it
  std::u32string read;   // the name as the next start-up reads it
};

SavedName PlayAndReadBack(const std::string& name) {
  GameHarness h;
  h.folder.Write("mondai.txt", test::BankBytes("試験", {{"山", "富士山", "hujisan"}}));
  PlayDriver d(h);
  EXPECT_FALSE(h.Start());
  d.PlayChallenge(name, "hujisan");
  SavedName saved{h.g().Rank10Speed[0].name, U""};
  h.dev.PressEscape();
  d.Frame();
  h.dev.PressEscape();
  EXPECT_EQ(h.Frames(1), 0);

  auto next = std::make_unique<GameState>();
  next->RankingFile = h.g().RankingFile;
  LoadRanking(*next);
  saved.read = next->Rank10Speed[0].name;
  return saved;
}

TEST(SavedNames, ANameOfAsciiKanaAndKanjiComesBack) {
  const SavedName saved = PlayAndReadBack("たろう Taro 山田");
  EXPECT_EQ(saved.shown, U"たろう Taro 山");  // ten characters at most
  EXPECT_EQ(saved.read, saved.shown);
}

// Code page 932 stores 〜 (U+301C, the wave dash an input method types) as
// the bytes of ～, − as －, — as ―, ‖ as ∥, ¥ as \, ‾ as ~, ¢ £ ¬ as their
// full-width forms. Whatever name entry does with them, the name the game
// shows is the name that comes back.
TEST(SavedNames, ANameWithCharactersStoredAsLookAlikesComesBackAsShown) {
  for (const char* name : {"波〜線", "¥100", "A−B", "A—B", "A‖¢£¬‾"}) {
    const SavedName saved = PlayAndReadBack(name);
    EXPECT_EQ(ToUtf8(saved.read), ToUtf8(saved.shown)) << "typed " << name;
  }
}

}  // namespace
}  // namespace tavrin
