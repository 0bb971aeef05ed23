#include "support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavrin::test {

namespace {

std::string GoldenPath(const std::string& name) {
  return std::string(TAVRIN_SOURCE_DIR) + "/tests/screens/golden/" + name + ".txt";
}

bool Updating() {
  const char* flag = std::getenv("TAVRIN_UPDATE_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

// A line diff through the longest common subsequence: "-" lines are expected
// but missing, "+" lines are drawn but not expected, "  " lines agree.
std::string Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  const std::size_t n = expected.size(), m = actual.size();
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                               : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::ostringstream out;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && expected[i] == actual[j]) {
      out << "  " << expected[i++] << '\n';
      ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      out << "- " << expected[i++] << '\n';
    } else {
      out << "+ " << actual[j++] << '\n';
    }
  }
  return out.str();
}

}  // namespace

void ExpectGolden(const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = GoldenPath(name);
  if (Updating()) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    if (!out) ADD_FAILURE() << "cannot write " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no golden frame " << path
                  << "; run with TAVRIN_UPDATE_GOLDEN=1 to write it, then review it";
    return;
  }
  std::vector<std::string> expected;
  for (std::string line; std::getline(in, line);) expected.push_back(line);
  if (expected != lines) {
    ADD_FAILURE() << "frame " << name << " differs from " << path
                  << " (- expected, + drawn; TAVRIN_UPDATE_GOLDEN=1 rewrites it):\n"
                  << Diff(expected, lines);
  }
}

}  // namespace tavrin::test
