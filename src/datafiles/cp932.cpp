/*
 * Converts between CP932 bytes and Unicode code points through iconv, with UTF-32LE as the byte
 * form on the other side. Each thread keeps one decoder and one encoder descriptor, opened on
 * first use. Run resets a descriptor before each conversion, so a failed call leaves nothing for
 * the next. Encoding first packs code points into four little-endian bytes each, and decoding
 * unpacks the converter's output the same way. The single-character checks encode the character,
 * and KeptByCp932 also decodes the result and compares.
 */
#include "datafiles/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace tavrin {
namespace {

// One iconv conversion descriptor, opened on first use and kept.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of the input; false with the failing input offset otherwise.
  bool Run(const char* in, std::size_t inSize, std::string& out, std::size_t* failedAt) {
    // Resets the shift state, since an earlier call may have stopped partway through the input.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    char* inPtr = const_cast<char*>(in);
    std::size_t inLeft = inSize;
    std::vector<char> buffer(4096);
    while (true) {
      char* outPtr = buffer.data();
      std::size_t outLeft = buffer.size();
      // With no input left, a null input pointer makes iconv write only its pending shift
      // sequence; an empty input takes this path on the first pass.
      std::size_t rc = iconv(cd_, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
      out.append(buffer.data(), buffer.size() - outLeft);
      if (rc != static_cast<std::size_t>(-1)) {
        if (inLeft == 0) {
          // Flush any shift state.
          outPtr = buffer.data();
          outLeft = buffer.size();
          iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
          out.append(buffer.data(), buffer.size() - outLeft);
          return true;
        }
        continue;
      }
      // The 4096-byte buffer was full and its bytes are already appended, so the loop goes round
      // with a fresh buffer.
      if (errno == E2BIG) continue;
      // The offset counts the bytes consumed before the failing sequence: with 10 bytes given and
      // 3 left, it is 7.
      if (failedAt) *failedAt = inSize - inLeft;
      return false;
    }
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  // Each thread gets its own descriptor because iconv keeps state between calls; the constructor
  // throws when iconv cannot do this conversion.
  thread_local Converter decoder("UTF-32LE", "CP932");
  return decoder;
}

Converter& Encoder() {
  thread_local Converter encoder("CP932", "UTF-32LE");
  return encoder;
}

// Lays out each code point as four little-endian bytes, the UTF-32LE input the encoder expects:
// U+FF5E becomes 5E FF 00 00.
std::string Utf32Bytes(std::u32string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 4);
  for (char32_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
    bytes += static_cast<char>((c >> 16) & 0xFF);
    bytes += static_cast<char>((c >> 24) & 0xFF);
  }
  return bytes;
}

}  // namespace

std::optional<std::u32string> DecodeCp932(std::string_view bytes, DecodeError* error) {
  std::string out;
  std::size_t failedAt = 0;
  if (!Decoder().Run(bytes.data(), bytes.size(), out, &failedAt)) {
    if (error) error->offset = failedAt;
    return std::nullopt;
  }
  std::u32string text;
  text.reserve(out.size() / 4);
  // Reassembles little-endian groups of four bytes; any trailing bytes short of a full group are
  // dropped.
  for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
    text += static_cast<char32_t>(static_cast<unsigned char>(out[i]) |
                                  static_cast<unsigned char>(out[i + 1]) << 8 |
                                  static_cast<unsigned char>(out[i + 2]) << 16 |
                                  static_cast<unsigned char>(out[i + 3]) << 24);
  }
  return text;
}

std::optional<std::string> EncodeCp932(std::u32string_view text) {
  std::string bytes = Utf32Bytes(text);
  std::string out;
  if (!Encoder().Run(bytes.data(), bytes.size(), out, nullptr)) return std::nullopt;
  return out;
}

bool FitsCp932(char32_t c) { return EncodeCp932(std::u32string_view(&c, 1)).has_value(); }

bool KeptByCp932(char32_t c) {
  auto bytes = EncodeCp932(std::u32string_view(&c, 1));
  if (!bytes) return false;
  auto back = DecodeCp932(*bytes);
  return back && *back == std::u32string(1, c);
}

}  // namespace tavrin
