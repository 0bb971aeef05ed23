// Free romaji on the shipped banks: every romaji line reads back whole.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "datafiles/question_bank.h"
#include "romaji/matcher.h"
#include "romaji/reading.h"

namespace tavrin {
namespace {

// Every romaji line of the shipped banks reads back, is taken as it stands,
// and is the line shown before the first key.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShippedBank : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedBank, EveryLineReadsBack) {
  const std::string path = std::string(TAVRIN_SOURCE_DIR) + "/" + GetParam();
  auto g = std::make_unique<GameState>();
  LoadQuestionBankBytes(*g, FileBytes(path), path);
  ASSERT_GT(g->RecordCount, 1);
  int readBack = 0;
  for (int k = 1; k < g->RecordCount; ++k) {
    const std::u32string& line = g->RomajiText[k];
    RomajiReading r = ReadRomajiLine(line);
    EXPECT_TRUE(r.ok()) << "question " << k << ": " << r.failure;
    auto m = RomajiMatcher::ForUnits(r.units);
    if (!r.ok() || !m) continue;
    EXPECT_EQ(m->Rest(), line);
    bool allHits = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
      EXPECT_FALSE(m->Finished()) << "question " << k << " finished early";
      allHits = m->Type(line[i]) && allHits;
    }
    EXPECT_TRUE(allHits) << "question " << k;
    EXPECT_TRUE(m->Finished()) << "question " << k;
    readBack += allHits && m->Finished();
  }
  std::cout << GetParam() << ": " << readBack << " of " << g->RecordCount - 1
            << " romaji lines read back\n";
}

INSTANTIATE_TEST_SUITE_P(Banks, ShippedBank, ::testing::Values("data/mondai.txt", "data/oskel/mondai.txt"));

}  // namespace
}  // namespace tavrin
