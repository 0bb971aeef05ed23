/*
 * Checks lines against golden files under the source tree's tests folder, or rewrites those files
 * when TAVRIN_UPDATE_GOLDEN is 1. A mismatch is reported with a unified-style diff: Edits turns
 * the two line lists into Keep, Remove and Add steps by a longest-common-subsequence table, and
 * LineDiff groups the changes with three kept lines of context into @@ hunks.
 */
#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tavrin::test {

namespace {

fs::path GoldenPath(const std::string& goldenFile) {
  return fs::path(TAVRIN_SOURCE_DIR) / "tests" / goldenFile;
}

bool WriteGolden(const std::string& goldenFile, const std::vector<std::string>& lines) {
  fs::path path = GoldenPath(goldenFile);
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
  // flush returns the stream, and its bool conversion reports whether any write failed.
  return static_cast<bool>(out.flush());
}

enum class Edit { Keep, Remove, Add };
struct Step {
  Edit edit;
  std::size_t expected, actual;  // line indices; the one that does not apply is unused
};

// The edits that turn expected into actual, by the longest common subsequence.
std::vector<Step> Edits(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t n = a.size(), m = b.size();
  // common[i][j] is the length of the longest common subsequence of a[i..] and b[j..]; the extra
  // row and column stay 0 for the empty tails.
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  // Filled from the end backwards, since each cell needs the cells below and to its right; "i-- >
  // 0" runs i from n-1 down to 0 without unsigned wrap-around.
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                  : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::vector<Step> steps;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      steps.push_back({Edit::Keep, i++, j++});
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      steps.push_back({Edit::Remove, i++, j});
    } else {
      steps.push_back({Edit::Add, i, j++});
    }
  }
  return steps;
}

}  // namespace

bool UpdatingGolden() {
  const char* flag = std::getenv("TAVRIN_UPDATE_GOLDEN");
  return flag && std::string(flag) == "1";
}

std::optional<std::vector<std::string>> ReadGolden(const std::string& goldenFile) {
  std::ifstream in(GoldenPath(goldenFile), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  // getline yields no empty last line after a trailing newline, so a file written by WriteGolden
  // reads back as the same lines.
  while (std::getline(in, line)) {
    // Dropping a trailing CR lets a golden file with CR LF ends match lines that have none.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string LineDiff(const std::vector<std::string>& expected,
                     const std::vector<std::string>& actual) {
  constexpr std::size_t kContext = 3;
  const std::vector<Step> steps = Edits(expected, actual);
  std::ostringstream out;
  std::size_t k = 0;
  while (k < steps.size()) {
    if (steps[k].edit == Edit::Keep) {
      ++k;
      continue;
    }
    // A hunk: from kContext kept lines before the first change to kContext
    // kept lines after the last change that is not further away than that.
    const std::size_t begin = k >= kContext ? k - kContext : 0;
    std::size_t end = k;
    std::size_t kept = 0;
    // Runs on past changes until more than 2*kContext kept lines come in a row; kept resets at
    // each change, so changes that are up to six kept lines apart share one hunk.
    while (end < steps.size() && kept <= 2 * kContext) {
      kept = steps[end].edit == Edit::Keep ? kept + 1 : 0;
      ++end;
    }
    // Trims the run of kept lines back to kContext. Example: the loop stops with kept = 7, and end
    // moves back by 4, leaving 3 lines of context; if the steps run out with kept at 3 or less,
    // nothing is trimmed.
    if (kept > kContext) end -= kept - kContext;
    std::size_t expectedCount = 0, actualCount = 0;
    for (std::size_t s = begin; s < end; ++s) {
      if (steps[s].edit != Edit::Add) ++expectedCount;
      if (steps[s].edit != Edit::Remove) ++actualCount;
    }
    // One-based starts taken from the hunk's first step; a count of 0 means that side has no line
    // in the hunk.
    out << "@@ -" << steps[begin].expected + 1 << ',' << expectedCount << " +"
        << steps[begin].actual + 1 << ',' << actualCount << " @@\n";
    for (std::size_t s = begin; s < end; ++s) {
      switch (steps[s].edit) {
        case Edit::Keep: out << "  " << expected[steps[s].expected] << '\n'; break;
        case Edit::Remove: out << "- " << expected[steps[s].expected] << '\n'; break;
        case Edit::Add: out << "+ " << actual[steps[s].actual] << '\n'; break;
      }
    }
    // Hunks never overlap: the next change lies at least seven kept lines past the last one, so
    // its three lines of context start after end.
    k = end;
  }
  return out.str();
}

::testing::AssertionResult MatchesGolden(const std::vector<std::string>& actual,
                                         const std::string& goldenFile) {
  // In update mode the file is written and the check passes without any comparison.
  if (UpdatingGolden()) {
    if (!WriteGolden(goldenFile, actual)) {
      return ::testing::AssertionFailure() << "cannot write " << GoldenPath(goldenFile);
    }
    return ::testing::AssertionSuccess() << "rewrote " << goldenFile;
  }
  std::optional<std::vector<std::string>> expected = ReadGolden(goldenFile);
  if (!expected) {
    return ::testing::AssertionFailure()
           << "no golden file " << GoldenPath(goldenFile)
           << "; run the test with TAVRIN_UPDATE_GOLDEN=1 to write it, then review it";
  }
  if (*expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << goldenFile << " differs (- expected, + actual); if the change is meant, rerun with "
         << "TAVRIN_UPDATE_GOLDEN=1 and review the file's diff:\n"
         << LineDiff(*expected, actual);
}

void ExpectGolden(const std::string& name, const std::vector<std::string>& lines) {
  EXPECT_TRUE(MatchesGolden(lines, "screens/golden/" + name + ".txt"));
}

}  // namespace tavrin::test
