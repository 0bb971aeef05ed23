/*
 * Builds the text that --stats prints from the history file. StatsText streams each record from
 * ForEachHistoryRecord into a per-name NameFigures, and Add folds it into counts, best games and
 * two bounded windows of recent games. The names are then ordered by their newest game and
 * rendered by Print. HistoryFileFor finds the file by running the game's own file placement on a
 * scratch GameState.
 */
#include "shell/stats_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "datafiles/history_figures.h"
#include "datafiles/history_file.h"
#include "datafiles/player_files.h"
#include "device/utf8.h"
#include "screens/weak_key_page.h"
#include "state/number_text.h"

namespace tavrin {

namespace {

constexpr std::size_t kLastGames = 10;
constexpr int kLengths[] = {5, 10, 20};

// Any length other than 5 or 10 falls into the third bucket, as LengthName names it "20
// questions".
int LengthIndex(int length) { return length == 5 ? 0 : length == 10 ? 1 : 2; }

const char* LengthName(int length) {
  return length == 5 ? "practice" : length == 10 ? "10 questions" : "20 questions";
}

const char* RomajiName(RomajiMode mode) { return mode == RomajiMode::Free ? "free" : "standard"; }

// 2025-03-01T21:04:05+09:00 as 2025-03-01 21:04.
std::string When(const std::string& time) { return time.substr(0, 10) + " " + time.substr(11, 5); }

std::string Shown(const std::optional<double>& value, std::u32string (*text)(float)) {
  // A missing figure prints as "-"; present ones are narrowed to float for the game's own
  // formatters.
  return value ? ToUtf8(text(static_cast<float>(*value))) : std::string("-");
}

// A game as the lists show it, without its keys.
struct Game {
  std::string time;
  int length;
  RomajiMode romaji;
  std::optional<double> speed, accuracy;
};

// Copies everything but the keys, which Add moves into its own key window.
Game GameOf(const GameRecord& r) { return {r.time, r.length, r.romaji, r.speed, r.accuracy}; }

std::string GameLine(const Game& g) {
  // snprintf cuts a longer line at 159 bytes rather than overflow.
  char line[160];
  std::snprintf(line, sizeof line, "%s  %-12s  %-8s  speed %-6s  accuracy %s", When(g.time).c_str(),
                LengthName(g.length), RomajiName(g.romaji), Shown(g.speed, SpeedTextOf).c_str(),
                Shown(g.accuracy, AccuracyTextOf).c_str());
  return line;
}

struct NameFigures {
  std::u32string name;
  std::size_t latest = 0;   // the number of its newest game in the file
  long games = 0;
  // played[length index][0 for standard, 1 for free]; a free 10-question game adds to
  // played[1][1].
  std::array<std::array<long, 2>, 3> played{};  // by length, then judgement
  std::optional<Game> fastest, mostAccurate;
  std::deque<Game> last;               // the last kLastGames, oldest first
  std::deque<GameRecord> keyGames;     // the last kKeyGames, keys only
};

// number is the record's 1-based position in the file; it becomes latest, which orders the names.
void Add(NameFigures& n, GameRecord&& r, std::size_t number) {
  n.latest = number;
  ++n.games;
  ++n.played[LengthIndex(r.length)][r.romaji == RomajiMode::Free ? 1 : 0];
  const Game game = GameOf(r);
  // The first of equals stays the best.
  if (game.speed && (!n.fastest || !n.fastest->speed || *game.speed > *n.fastest->speed)) n.fastest = game;
  // A game lacking the figure never becomes the best; strict > keeps the earlier of two equals.
  if (game.accuracy && (!n.mostAccurate || !n.mostAccurate->accuracy || *game.accuracy > *n.mostAccurate->accuracy)) {
    n.mostAccurate = game;
  }
  n.last.push_back(game);
  if (n.last.size() > kLastGames) n.last.pop_front();
  // A second record holding only keys and instead, moved out of r, so the window keeps nothing
  // else of each game.
  GameRecord keys;
  keys.keys = std::move(r.keys);
  keys.instead = std::move(r.instead);
  n.keyGames.push_back(std::move(keys));
  // Once over kKeyGames, the oldest game's keys are dropped.
  if (n.keyGames.size() > kKeyGames) n.keyGames.pop_front();
}

void Print(std::string& out, const NameFigures& n) {
  char line[256];
  out += ToUtf8(n.name) + ": " + std::to_string(n.games) + (n.games == 1 ? " game\n" : " games\n");
  out += "  Games played:\n";
  for (int length : kLengths) {
    const auto& played = n.played[LengthIndex(length)];
    std::snprintf(line, sizeof line, "    %-12s  standard %ld, free %ld\n", LengthName(length), played[0], played[1]);
    out += line;
  }
  // The member pointer picks which figure is shown, so one lambda prints both best lines.
  auto best = [&](const char* what, const std::optional<Game>& g, const std::optional<double> Game::*value,
                  std::u32string (*text)(float)) {
    if (!g) {
      out += std::string("  Best ") + what + ": -\n";
      return;
    }
    std::snprintf(line, sizeof line, "  Best %s: %s (%s, %s, %s)\n", what, Shown((*g).*value, text).c_str(),
                  LengthName(g->length), RomajiName(g->romaji), When(g->time).c_str());
    out += line;
  };
  best("speed", n.fastest, &Game::speed, SpeedTextOf);
  best("accuracy", n.mostAccurate, &Game::accuracy, AccuracyTextOf);
  out += "  Last " + std::to_string(n.last.size()) + (n.last.size() == 1 ? " game" : " games") +
         ", the newest last:\n";
  for (const Game& g : n.last) out += "    " + GameLine(g) + "\n";

  std::vector<const GameRecord*> games;
  // Pointers into the window, newest game first.
  for (auto g = n.keyGames.rbegin(); g != n.keyGames.rend(); ++g) games.push_back(&*g);
  const std::vector<WeakKey> weak = WeakestKeys(AddKeys(games), kListedKeys);
  out += "  Weakest keys over the last " + std::to_string(games.size()) + (games.size() == 1 ? " game" : " games");
  // With no weak keys, the key list is replaced by one line.
  if (weak.empty()) {
    out += ": none missed\n";
    return;
  }
  out += ":\n";
  for (const WeakKey& w : weak) {
    const KeyFigures& k = w.figures;
    // The percentage is MissRate times 100; 3 missed of 12 asked prints 25.0%.
    std::snprintf(line, sizeof line, "    %-5s %u missed of %u asked (%.1f%%)", ToUtf8(KeyNameOf(k.key)).c_str(),
                  k.missed, k.Asked(), 100.0 * MissRate(k));
    out += line;
    // An instead of 0 means no other key was recorded for it, and the clause is left out.
    if (w.instead != 0) {
      out += ", most often typed instead: " + ToUtf8(KeyNameOf(w.instead)) + " (" + std::to_string(w.insteadCount) +
             (w.insteadCount == 1 ? " time)" : " times)");
    }
    out += "\n";
  }
}

}  // namespace

std::string HistoryFileFor(const Places& places) {
  auto g = std::make_unique<GameState>();
  g->DataPath = FindDataPath(places);
  // The hook in places, when given, decides writability in place of the real check.
  const bool writable = places.canCreateFilesIn ? places.canCreateFilesIn(g->DataPath) : CanCreateFilesIn(g->DataPath);
  PlacePlayerFiles(*g, places.playerFolder, writable, places.rankingsFolder);
  return HistoryFileOf(*g);
}

std::optional<std::string> StatsText(const std::string& file,
                                     const std::function<void(const std::string&)>& complain) {
  std::vector<NameFigures> names;
  // Maps each name to its index in names, so the vector keeps names in the order they first
  // appear.
  std::map<std::u32string, std::size_t> nameAt;
  std::size_t number = 0;
  const bool read = ForEachHistoryRecord(
      file,
      [&](GameRecord&& r) {
        ++number;
        // try_emplace inserts only for a new name, with the index the entry appended just below
        // will take.
        const auto [at, added] = nameAt.try_emplace(r.name, names.size());
        if (added) {
          names.emplace_back();
          names.back().name = r.name;
        }
        Add(names[at->second], std::move(r), number);
      },
      complain);
  // An unreadable file gives nothing; the reason has already gone to complain.
  if (!read) return std::nullopt;
  if (number == 0) return "No games kept yet in " + file + "\n";
  // Each record number is unique, so latest differs for every name, and the name with the most
  // recent game comes first.
  std::stable_sort(names.begin(), names.end(),
                   [](const NameFigures& a, const NameFigures& b) { return a.latest > b.latest; });
  std::string out = "History: " + file + ", " + std::to_string(number) + (number == 1 ? " game\n" : " games\n");
  for (const NameFigures& n : names) {
    out += "\n";
    Print(out, n);
  }
  return out;
}

}  // namespace tavrin
