#include "bank/text.h"

#include <cstdio>

#include "device/utf8.h"

namespace tavrin::bank {

std::optional<std::u32string> DecodeUtf8(std::string_view bytes, std::size_t* badOffset) {
  std::u32string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  auto fail = [&](std::size_t at) -> std::optional<std::u32string> {
    if (badOffset) *badOffset = at;
    return std::nullopt;
  };
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    int extra;
    char32_t c;
    char32_t least;
    if (b < 0x80) {
      out += b;
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07, least = 0x10000;
    } else {
      return fail(i);
    }
    if (i + extra >= bytes.size()) return fail(i);
    for (int k = 1; k <= extra; ++k) {
      auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return fail(i);
      c = c << 6 | (t & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return fail(i);
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) { return ToUtf8(text); }

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string NameChar(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (IsControl(c)) return code;
  return "'" + EncodeUtf8(std::u32string_view(&c, 1)) + "' (" + code + ")";
}

}  // namespace tavrin::bank
