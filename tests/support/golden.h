#pragma once
// Golden frames: what a screen draws, one line per call, compared with an
// expected list kept as data in tests/screens/golden/<name>.txt. A changed
// frame fails with a readable diff; TAVRIN_UPDATE_GOLDEN=1 rewrites the file
// instead, to be reviewed as a diff before committing.

#include <string>
#include <vector>

namespace tavrin::test {

void ExpectGolden(const std::string& name, const std::vector<std::string>& lines);

}  // namespace tavrin::test
