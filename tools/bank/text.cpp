#include "bank/text.h"

#include <cstdio>

#include "device/utf8.h"

namespace tavrin::bank {

std::string EncodeUtf8(std::u32string_view text) { return ToUtf8(text); }

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string NameChar(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (IsControl(c)) return code;
  // Appended piece by piece: "'" + a string makes GCC 12 warn of an
  // overlapping copy inside std::string at -O3 (-Wrestrict), a false positive.
  std::string name = "'";
  name += EncodeUtf8(std::u32string_view(&c, 1));
  name += "' (";
  name += code;
  name += ')';
  return name;
}

}  // namespace tavrin::bank
