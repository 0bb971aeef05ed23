#include "play/key_counting.h"

#include <ctime>

#include "state/game_history.h"
#include "datafiles/ranking.h"

namespace tavrin {

namespace {

// The most keys and keys typed instead a game's record is made room for at
// its start, so that counting seldom allocates while the player types.
constexpr std::size_t kKeysRoom = 64;

char32_t Character(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF) ? c : 0xFFFD; }

// Now, as the local date and time with its offset: 2025-03-01T21:04:05+09:00.
std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32];
  if (!::localtime_r(&now, &local) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) != 24) {
    return "1970-01-01T00:00:00+00:00";
  }
  const std::string_view time(text, 24);
  return std::string(time.substr(0, 22)) + ":" + std::string(time.substr(22));  // +0900 -> +09:00
}

// A score as the result screen shows it; nothing where it shows none.
std::optional<double> Shown(const std::u32string& text) {
  if (text.empty()) return std::nullopt;
  return ValueOf(text);
}

// The question being asked is over: its typing time is what the game's
// typing time grew by since it was picked.
void EndQuestion(GameState& g) {
  if (!g.ThisGame.questions.empty()) g.ThisGame.questions.back().typingMs = g.TypingMs - g.QuestionTypingMark;
}

}  // namespace

void StartGameCounting(GameState& g) {
  GameRecord& r = g.ThisGame;
  r = GameRecord{};
  r.keys.reserve(kKeysRoom);
  r.instead.reserve(kKeysRoom);
  r.questions.reserve(20);
  r.edition = g.Edition;
  r.length = g.GameLength;
  r.romaji = g.Romaji;
  r.name = g.PlayerName;
  g.QuestionTypingMark = g.TypingMs;
  g.LastHitTick = 0;
}

void StartQuestionCounting(GameState& g) {
  EndQuestion(g);
  g.ThisGame.questions.push_back({.number = g.CurrentQuestion, .typingMs = 0});
  g.QuestionTypingMark = g.TypingMs;
}

void CountRightKey(GameState& g) {
  const std::u32string& line = ShownRomaji(g);
  const int typed = g.TypedPos;
  const char32_t key =
      typed >= 1 && static_cast<std::size_t>(typed) <= line.size() ? Character(line[typed - 1]) : 0xFFFD;
  KeyFigures& k = FiguresOf(g.ThisGame.keys, key);
  k.right += 1;
  const std::uint32_t now = g.Dx->TickCount();
  if (typed > 1) {
    k.timed += 1;
    k.timeMs += Elapsed(now, g.LastHitTick);
  }
  g.LastHitTick = now;
}

void CountMissedKey(GameState& g) {
  if (g.ExpectedChar.empty()) return;  // an empty line asks for no key
  const char32_t expected = Character(g.ExpectedChar[0]);
  const char32_t typed = Character(g.TypedChar.empty() ? 0xFFFD : g.TypedChar[0]);
  FiguresOf(g.ThisGame.keys, expected).missed += 1;
  AddInstead(g.ThisGame.instead, expected, typed);
}

void KeepFinishedGame(GameState& g) {
  EndQuestion(g);
  GameRecord& r = g.ThisGame;
  r.time = LocalTimeText();
  r.correct = g.CorrectCount;
  r.misses = g.MissCount;
  r.typingMs = g.TypingMs;
  r.speed = Shown(g.SpeedText);
  r.accuracy = Shown(g.AccuracyText);
  if (g.History) g.History->Keep(r);
}

}  // namespace tavrin
