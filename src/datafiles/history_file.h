#pragma once
// The history file, history.jsonl beside the rankings (docs/history.md): one
// record a line (history_line.h), appended and never rewritten. Readers skip
// what is torn, damaged or of another version, each with one complaint, and
// go on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_record.h"
#include "state/game_state.h"

namespace tavrin {

inline constexpr const char* kHistoryFile = "history.jsonl";

// Where the game keeps its history: in the folder of the rankings
// (g.RankingPath), a folder a class shares among them.
std::string HistoryFileOf(const GameState& g);

// Appends a line (ending in a line feed) to the file, made 0644 less the umask
// when missing (and shared with a group-writable folder's group), in one
// write with O_APPEND under the file's lock (file_lock.h), so that games
// appended by two copies at once never mix inside a line; then flushed to
// disk. A lock that cannot be had is told on standard error once the line is
// written without it. A file whose
// last byte is no line feed (its last record was torn) gets one first, in
// the same write, so the torn record stays alone on its line. Returns what
// went wrong, naming the file, or an empty text when the line was kept.
std::string AppendHistoryLine(const std::string& file, std::string_view line);

struct HistoryReading {
  std::vector<GameRecord> records;      // oldest first
  std::vector<std::string> complaints;  // one line each, for standard error, in the file's order
};

// The newest `most` good records of the history's last bytes, `bytes`, which
// start `offset` bytes into the file: a first line cut by the start of
// `bytes` (when offset is not 0) is not read. Complaints name the file as
// shownName and each skipped record by the byte it starts at.
HistoryReading HistoryTailOf(std::string_view bytes, std::size_t most, const std::string& shownName,
                             std::uint64_t offset = 0);

// The same from the file, reading back from its end only as far as the
// newest `most` good records lie (and no more than kMaxTailBytes). A missing
// file is an empty history; one that cannot be read is one complaint.
inline constexpr std::uint64_t kMaxTailBytes = std::uint64_t{64} << 20;
HistoryReading ReadHistoryTail(const std::string& file, std::size_t most);

// Every good record of the file, oldest first, handed to `take`; each
// skipped line told to `complain` as it comes, by its line number. False,
// after one complaint, when the file cannot be read; a missing file is an
// empty history.
bool ForEachHistoryRecord(const std::string& file, const std::function<void(GameRecord&&)>& take,
                          const std::function<void(const std::string&)>& complain);

}  // namespace tavrin
