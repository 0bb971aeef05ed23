// tavrin-bank: checks and builds question banks.
#include <iostream>
#include <string>
#include <vector>

#include "bank/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return tavrin::bank::RunBankTool(args, std::cout, std::cerr);
}
