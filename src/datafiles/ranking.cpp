#include "datafiles/ranking.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "datafiles/cp932.h"
#include "datafiles/read_whole_file.h"
#include "datafiles/replace_file.h"

namespace tavrin {
namespace {

// The cell order of one file row: the eight cells of one table row each.
RankRow& CellRow(GameState& g, int row, int column) {
  RankTable* tables[] = {&g.Rank10Speed, &g.Rank10Acc, &g.Rank20Speed, &g.Rank20Acc};
  return (*tables[column / 2])[row];
}

std::u32string& Cell(GameState& g, int row, int column) {
  RankRow& r = CellRow(g, row, column);
  return column % 2 == 0 ? r.name : r.value;
}

const std::u32string& Cell(const GameState& g, int row, int column) {
  return Cell(const_cast<GameState&>(g), row, column);
}

constexpr int kCells = 40;

}  // namespace

double ValueOf(std::u32string_view text) {
  std::string s;
  for (char32_t c : text) {
    if (c == U' ' || c == U'\t' || c == U'\n') continue;
    s += c < 0x80 ? static_cast<char>(c) : '\x7f';
  }
  // Longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
  std::size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { number += s[i++]; digits = true; }
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { number += s[i++]; digits = true; }
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    bool expDigits = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) { exponent += s[j++]; expDigits = true; }
    if (expDigits) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

std::u32string ShortestText(double value) {
  if (value == 0) return U"0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string s = buffer;
  if (auto e = s.find('e'); e != std::string::npos) {
    // 1e+20 is written 1E+20, the exponent without leading zeros.
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    s = mantissa + "E" + sign + digits;
  }
  return std::u32string(s.begin(), s.end());
}

namespace {

using Tables = std::array<RankTable, 4>;

std::u32string& Cell(Tables& tables, int row, int column) {
  RankRow& r = tables[column / 2][row];
  return column % 2 == 0 ? r.name : r.value;
}

// A value as the game writes one: digits, with at most one decimal point.
bool PlainDecimal(std::u32string_view text) {
  bool digit = false, point = false;
  for (char32_t c : text) {
    if (c == U'.' && !point) {
      point = true;
    } else if (c >= U'0' && c <= U'9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

void LoadRankingBytes(GameState& g, std::string_view bytes, const std::string& shownName, ValueForm form) {
  // Kept on purpose [ranking-lines]: the reader stops at the 40th comma, and
  // what follows is never read; the first line is taken off unread. A comma
  // byte is never part of a double-byte character, so the bytes up to it can
  // be decoded on their own.
  std::size_t end = 0;
  int commas = 0;
  for (; end < bytes.size() && commas < kCells; ++end) {
    if (bytes[end] == ',') ++commas;
  }
  if (commas < kCells) {
    throw DataFileError(shownName + ": the file ends before its 40th comma (" +
                        std::to_string(commas) + " found)");
  }
  DecodeError error;
  auto text = DecodeCp932(bytes.substr(0, end), &error);
  if (!text) {
    throw DataFileError(shownName + ": not Shift_JIS (code page 932) text at byte " +
                        std::to_string(error.offset));
  }

  // Each comma opens the cell after it: every cell but the first starts with
  // the comma, CR and LF that closed the line before; the first starts with
  // "B" and its CR LF. Those three characters are taken off afterwards.
  Tables tables;  // every cell empty
  int row = 0, column = 0;
  for (char32_t c : *text) {
    if (c == U',') {
      if (++column == 8) {
        column = 0;
        if (++row == kRankRows) break;
      }
    }
    Cell(tables, row, column) += c;
  }

  for (int r = 0; r < kRankRows; ++r) {
    for (int c = 0; c < 8; ++c) {
      std::u32string& cell = Cell(tables, r, c);
      if (cell.size() < 3) {
        throw DataFileError(shownName + ": line " + std::to_string(2 + 8 * r + c) +
                            " does not follow a CR LF line break");
      }
      cell.erase(0, 3);
    }
    for (int c = 1; c < 8; c += 2) {
      std::u32string& value = Cell(tables, r, c);
      if (form == ValueForm::AsWritten && PlainDecimal(value)) continue;
      // Kept on purpose [display-form]: every value in its shortest form.
      value = ShortestText(ValueOf(value));
    }
  }
  g.Rank10Speed = tables[0];
  g.Rank10Acc = tables[1];
  g.Rank20Speed = tables[2];
  g.Rank20Acc = tables[3];
}

const std::string& RankingWithoutResults() {
  static const std::string kWithoutResults = [] {
    std::string bytes = "B\r\n";
    for (int i = 0; i < kCells; ++i) bytes += ",\r\n";
    return bytes;
  }();
  return kWithoutResults;
}

const char* RankingFileOf(RomajiMode mode) {
  return mode == RomajiMode::Free ? kFreeRankingFile : kRankingFile;
}

void LoadRanking(GameState& g) {
  if (g.Romaji == RomajiMode::Free) {
    // Free romaji may be played for the first time: a ranking without any
    // result, written on the first save.
    std::optional<std::string> bytes = ReadWholeFileIfThere(g.RankingFile, g.RankingFile);
    LoadRankingBytes(g, bytes ? *bytes : RankingWithoutResults(), g.RankingFile);
    g.RankingFileSeen = std::move(bytes);
    return;
  }
  std::string bytes = ReadWholeFile(g.RankingFile, g.RankingFile);
  LoadRankingBytes(g, bytes, g.RankingFile);
  g.RankingFileSeen = std::move(bytes);
}

std::string RankingFileBytes(const GameState& g, const std::string& shownName) {
  std::u32string text = U"B\r\n";
  for (int row = 0; row < kRankRows; ++row) {
    for (int column = 0; column < 8; ++column) {
      std::u32string cell = Cell(g, row, column);
      // A comma ends a cell, so a name keeps its commas as full-width ones.
      for (char32_t& c : cell) {
        if (c == U',') c = U'，';
      }
      text += cell;
      text += U",\r\n";
    }
  }
  auto bytes = EncodeCp932(text);
  if (!bytes) {
    throw DataFileError(shownName + ": a name holds a character that Shift_JIS cannot store");
  }
  return *bytes;
}

void SaveRank(GameState& g) {
  std::string bytes = RankingFileBytes(g, g.RankingFile);
  ReplaceFile(g.RankingFile, bytes, g.RankingFile);
  g.RankingFileSeen = std::move(bytes);
}

}  // namespace tavrin
