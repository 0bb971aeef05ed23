// The program of one edition. TAVRIN_PRODUCT_NAME and TAVRIN_DESCRIPTION come
// from the build; the rest is the same code for both editions.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "device/sdl_device.h"
#include "shell/form1.h"

namespace {

// Readable in the binary with `strings`, as the version record of the edition.
[[gnu::used]] const char kVersionRecord[] =
    "ProductName=" TAVRIN_PRODUCT_NAME "\n"
    "FileDescription=" TAVRIN_DESCRIPTION "\n"
    "ProductVersion=1.06\n"
    "FileVersion=1.6.0.0\n";

// The folder the program itself lies in, from /proc/self/exe; never the
// working directory.
std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, static_cast<std::size_t>(n));
  auto slash = exe.find_last_of('/');
  return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace

int main() {
  (void)kVersionRecord;
  try {
    auto device = tavrin::MakeSdlDevice();
    tavrin::Form1 form(*device, ProgramFolder());
    return form.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", TAVRIN_PRODUCT_NAME, e.what());
    return 1;
  }
}
