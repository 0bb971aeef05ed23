#pragma once
// The ranking file rank.txt: the line "B", then the 40 cells of the four
// five-place tables, row by row, one cell a line, each followed by a comma.
// Free romaji keeps its results apart, in rank-free.txt beside it, in the same
// form: a game of either mode reads and writes only its own file.

#include <string>
#include <string_view>

#include "datafiles/data_file_error.h"
#include "state/game_state.h"

namespace tavrin {

inline constexpr const char* kRankingFile = "rank.txt";
inline constexpr const char* kFreeRankingFile = "rank-free.txt";

// The ranking file of a mode: rank.txt, or rank-free.txt for free romaji.
const char* RankingFileOf(RomajiMode mode);

// Reads the ranking file g.RankingFile (rank.txt, or rank-free.txt in free
// romaji) into the four tables, and keeps its bytes in g.RankingFileSeen;
// DataFileError, naming the file by its full path, when it cannot be read or
// ends before its 40th comma. A missing rank-free.txt is a ranking without
// any result (free romaji played for the first time); rank.txt must be there.
void LoadRanking(GameState& g);

// How the values of a file are taken: each in its shortest form, as the
// game reads them at start-up; or, for a file read again while the game
// runs (another copy wrote it), a plain decimal text ("120.0", "98.70", the
// form a game shows its result in) as it stands and any other in its
// shortest form.
enum class ValueForm { Shortest, AsWritten };

// The four tables from a file's bytes. On DataFileError the tables are left
// as they were.
void LoadRankingBytes(GameState& g, std::string_view bytes, const std::string& shownName,
                      ValueForm form = ValueForm::Shortest);

// A ranking without any result: the line "B" and 40 cells that hold nothing.
const std::string& RankingWithoutResults();

// The file's bytes for the four tables as they stand; DataFileError naming
// the file as shownName when a name cannot be stored.
std::string RankingFileBytes(const GameState& g, const std::string& shownName = kRankingFile);

// Writes g.RankingFile through ReplaceFile (datafiles/replace_file.h): the
// old file stays whole until the new one is; g.RankingFileSeen becomes the
// bytes written. DataFileError, naming the file by its full path, when any
// step fails; the file is then unchanged.
void SaveRank(GameState& g);

// The number a value text holds, read as the ranking always has: spaces, tabs
// and line feeds skipped, reading stops at the first character that cannot
// continue the number, no number gives 0.
double ValueOf(std::u32string_view text);
// A number written back in its shortest decimal form (98.70 -> "98.7").
std::u32string ShortestText(double value);

}  // namespace tavrin
