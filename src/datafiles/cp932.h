#pragma once
// The game's data files are text in code page 932 (Shift_JIS as Windows
// writes it). glibc's iconv knows it as "CP932"; plain "SHIFT_JIS" would turn
// 0x5C into a yen sign and refuse characters such as ～ and ①.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

struct DecodeError {
  std::size_t offset = 0;  // byte offset of the first byte that does not decode
};

// Decodes CP932 bytes into code points. On bytes that do not decode, returns
// nothing and tells where.
std::optional<std::u32string> DecodeCp932(std::string_view bytes, DecodeError* error = nullptr);

// Encodes code points as CP932; nothing when a character has no CP932 form.
std::optional<std::string> EncodeCp932(std::u32string_view text);

// Whether one character has a CP932 form.
bool FitsCp932(char32_t c);

// Whether one character has a CP932 form that reads back as itself. Some
// have only a look-alike's form: 〜 is written as ～, ¥ as a backslash.
bool KeptByCp932(char32_t c);

}  // namespace tavrin
