#pragma once
// Golden files: expected lines (for instance Describe() of every call of a
// frame) kept as text under tests/, one line each, UTF-8.
//
//   EXPECT_TRUE(MatchesGolden(dev.DescribeFrame(f, false), "screens/golden/x.txt"));
//
// With TAVRIN_UPDATE_GOLDEN=1 in the environment the file is (re)written with
// the lines given and the check passes; review the change with git diff. A
// mismatch fails with a line diff of expected against actual.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrin::test {

// goldenFile is relative to the tests/ folder of the source tree.
::testing::AssertionResult MatchesGolden(const std::vector<std::string>& actual,
                                         const std::string& goldenFile);

// Whether TAVRIN_UPDATE_GOLDEN=1 is set.
bool UpdatingGolden();
// The lines of a golden file; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadGolden(const std::string& goldenFile);
// A unified diff ("-" expected, "+" actual, "@@" hunks with 3 lines of
// context); empty when the two are equal.
std::string LineDiff(const std::vector<std::string>& expected,
                     const std::vector<std::string>& actual);

// Expects the lines of tests/screens/golden/<name>.txt.
void ExpectGolden(const std::string& name, const std::vector<std::string>& lines);

}  // namespace tavrin::test
