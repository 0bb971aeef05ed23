// Fuzzes the ranking file reader with arbitrary file bytes. Every input must
// either load or fail with a DataFileError that names the file. A load must
// give the cells that a plain reading by the file's rules gives, values in
// their shortest form; and what the writer makes of the tables, with commas
// put into some names, must load again to the same tables, a name's commas
// having become "，".

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "datafiles/cp932.h"
#include "datafiles/ranking.h"

namespace {

using tavrin::GameState;
using tavrin::RankTable;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ranking: %s\n", what);
  std::abort();
}

constexpr int kCells = 40;

// The cell at a column of the file's row order (name, value of each table).
std::u32string& Cell(GameState& g, int row, int column) {
  RankTable* tables[] = {&g.Rank10Speed, &g.Rank10Acc, &g.Rank20Speed, &g.Rank20Acc};
  auto& r = (*tables[column / 2])[row];
  return column % 2 == 0 ? r.name : r.value;
}

// The 40 cells as the rules read them: each character is appended to the cell
// it finds open, a comma opening the next cell first; reading stops at the
// 40th comma and the first three characters of every cell are removed.
// Nothing when the file would fail.
bool ReadByTheRules(std::string_view bytes, std::u32string (&cells)[kCells]) {
  // A comma byte is never part of a double-byte character, so the file's
  // commas can be counted on its bytes; nothing after the 40th is read.
  std::size_t end = 0;
  int commas = 0;
  for (; end < bytes.size() && commas < kCells; ++end) commas += bytes[end] == ',';
  if (commas < kCells) return false;
  const auto text = tavrin::DecodeCp932(bytes.substr(0, end));
  if (!text) return false;
  int cell = 0;
  for (char32_t c : *text) {
    if (c == U',' && ++cell == kCells) break;
    cells[cell] += c;
  }
  for (std::u32string& c : cells) {
    if (c.size() < 3) return false;
    c.erase(0, 3);
  }
  return true;
}

std::unique_ptr<GameState> NewState() { return std::make_unique<GameState>(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static auto first = NewState();
  static auto second = NewState();
  GameState& g = *first;

  bool loaded = true;
  try {
    tavrin::LoadRankingBytes(g, bytes, "rank.txt");
  } catch (const tavrin::DataFileError& e) {
    if (std::string_view(e.what()).find("rank.txt") == std::string_view::npos) {
      Fail("a load failure does not name the file");
    }
    loaded = false;
  }

  std::u32string cells[kCells];
  const bool expected = ReadByTheRules(bytes, cells);
  if (loaded != expected) Fail(loaded ? "loaded a file the rules refuse" : "refused a good file");
  if (!loaded) return 0;

  for (int i = 0; i < kCells; ++i) {
    const int row = i / 8, column = i % 8;
    const std::u32string& cell = Cell(g, row, column);
    if (column % 2 == 0) {
      if (cell != cells[i]) Fail("a name differs from its cell");
    } else if (cell != tavrin::ShortestText(tavrin::ValueOf(cells[i]))) {
      Fail("a value is not its cell's number in shortest form");
    }
  }

  // A name read from the file never holds a comma, but one typed in the game
  // may: put one into every name of odd length before writing.
  for (int i = 0; i < kCells; i += 2) {
    std::u32string& name = Cell(g, i / 8, i % 8);
    if (name.size() % 2 == 1) name.insert(name.size() / 2, 1, U',');
  }

  // Write, then read back.
  std::string written;
  try {
    written = tavrin::RankingFileBytes(g);
  } catch (const tavrin::DataFileError&) {
    Fail("tables just read cannot be written back");
  }
  GameState& again = *second;
  try {
    tavrin::LoadRankingBytes(again, written, "rank.txt");
  } catch (const tavrin::DataFileError&) {
    Fail("a written file does not load");
  }
  for (int row = 0; row < tavrin::kRankRows; ++row) {
    for (int column = 0; column < 8; ++column) {
      std::u32string before = Cell(g, row, column);
      if (column % 2 == 0) {
        for (char32_t& c : before) {
          if (c == U',') c = U'，';
        }
      }
      if (Cell(again, row, column) != before) Fail("a cell changed on its way through the file");
    }
  }
  if (tavrin::RankingFileBytes(again) != written) Fail("writing the read-back tables changes the file");
  return 0;
}
