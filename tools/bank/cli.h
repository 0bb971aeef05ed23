#pragma once
// The command line of tavrin-bank, apart from main so tests can run it.

#include <ostream>
#include <string>
#include <vector>

namespace tavrin::bank {

// Exit statuses: 0 all well, 1 problems found, 2 a usage error or a file that
// cannot be read or written.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

// args without the program name. The built bank goes to out when no -o is
// given; check's report goes to out; everything else to err.
int RunBankTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavrin::bank
