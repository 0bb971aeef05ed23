#pragma once
// Builds a question bank from its source: UTF-8 text with one question a line,
// genre, question text and kana reading separated by tabs, and the romaji
// line made from the reading.

#include <string>
#include <string_view>
#include <vector>

#include "bank/check.h"

namespace tavrin::bank {

struct SourceQuestion {
  int line = 0;  // in the source
  std::u32string genre, question, reading;
  std::string romaji;
};

struct BuildResult {
  std::string bank;               // code page 932 with CR LF; empty unless ok
  std::vector<Finding> findings;  // lines of the source, in line order
  std::vector<SourceQuestion> questions;
  bool ok = false;
};

BuildResult BuildBank(std::string_view source);

}  // namespace tavrin::bank
