#include "device/utf8.h"

namespace tavrin {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence that starts at bytes[i]. True with its code point and
// length when it is well formed; false otherwise, with the length of its
// longest part that could have begun a character (at least 1). The ranges of
// the second byte leave out overlong forms, surrogates and what lies past
// U+10FFFF.
bool DecodeAt(std::string_view bytes, std::size_t i, char32_t& c, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  length = 1;
  if (lead < 0x80) {
    c = lead;
    return true;
  }
  int extra = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= bytes.size()) return false;
    const auto next = static_cast<unsigned char>(bytes[i + k]);
    if (next < low || next > high) return false;
    low = 0x80;
    high = 0xBF;
    c = c << 6 | (next & 0x3F);
    length = static_cast<std::size_t>(k) + 1;
  }
  return true;
}

}  // namespace

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes, std::size_t* badOffset) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c;
    std::size_t length;
    if (!DecodeAt(bytes, i, c, length)) {
      if (badOffset) *badOffset = i;
      return std::nullopt;
    }
    out += c;
    i += length;
  }
  return out;
}

std::u32string FromUtf8(std::string_view bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c;
    std::size_t length;
    out += DecodeAt(bytes, i, c, length) ? c : kReplacement;
    i += length;
  }
  return out;
}

}  // namespace tavrin
