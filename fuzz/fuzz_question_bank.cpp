// Fuzzes the question bank reader with arbitrary file bytes. Every input must
// either load or fail with a DataFileError that names the file; a load must
// agree, field by field, with a plain second reading of the same text that
// follows the bank's rules step by step.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "datafiles/cp932.h"
#include "datafiles/question_bank.h"

namespace {

using tavrin::GameState;
using tavrin::kBankSlots;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "question bank: %s\n", what);
  std::abort();
}

// The bank as the rules read it: every character goes to the line it finds
// open; a CR moves to the next line first. Nothing when the file would fail.
struct Reading {
  std::u32string genre[kBankSlots], question[kBankSlots], romaji[kBankSlots];
  int recordCount = 0;
  int titleLen = 0;
};

bool ReadByTheRules(const std::u32string& text, Reading& r) {
  int line = 0;
  for (char32_t c : text) {
    if (c == U'\r' && ++line == 3) {
      line = 0;
      // The record after a 999th has no room in the arrays.
      if (++r.recordCount == kBankSlots) return false;
    }
    std::u32string* field[] = {&r.genre[r.recordCount], &r.question[r.recordCount],
                               &r.romaji[r.recordCount]};
    *field[line] += c;
    // TitleLen is a byte.
    if (line == 1 && r.recordCount == 0 && ++r.titleLen > 255) return false;
  }
  for (int k = 0; k < r.recordCount; ++k) {
    for (std::u32string* field : {&r.genre[k], &r.question[k], &r.romaji[k]}) {
      if (field->size() < 2) return false;  // nothing left to remove
      field->erase(0, 2);
    }
  }
  return true;
}

GameState& State() {
  static auto g = std::make_unique<GameState>();
  return *g;
}

Reading& Expected() {
  static auto r = std::make_unique<Reading>();
  return *r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GameState& g = State();

  bool loaded = true;
  try {
    tavrin::LoadQuestionBankBytes(g, bytes, "mondai.txt");
  } catch (const tavrin::DataFileError& e) {
    if (std::string_view(e.what()).find("mondai.txt") == std::string_view::npos) {
      Fail("a load failure does not name the file");
    }
    loaded = false;
  }

  const auto text = tavrin::DecodeCp932(bytes);
  Reading& r = Expected();
  r = Reading{};
  const bool expected = text && ReadByTheRules(*text, r);
  if (loaded != expected) Fail(loaded ? "loaded a file the rules refuse" : "refused a good file");
  if (!loaded) return 0;

  if (g.RecordCount != r.recordCount) Fail("RecordCount differs");
  if (g.TitleLen != r.titleLen) Fail("TitleLen differs");
  // Records up to and including the one still open at the end of the file.
  for (int k = 0; k <= r.recordCount && k < kBankSlots; ++k) {
    if (g.GenreText[k] != r.genre[k]) Fail("a genre line differs");
    if (g.QuestionText[k] != r.question[k]) Fail("a question text differs");
    if (g.RomajiText[k] != r.romaji[k]) Fail("a romaji line differs");
  }
  for (int k = r.recordCount + 1; k < kBankSlots; ++k) {
    if (!g.GenreText[k].empty() || !g.QuestionText[k].empty() || !g.RomajiText[k].empty()) {
      Fail("a record past the end of the file holds text");
    }
  }
  return 0;
}
