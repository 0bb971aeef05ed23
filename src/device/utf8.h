#pragma once
// UTF-8 for the texts the game holds as code points: typed text, message box
// texts, readable logs, test scripts and tools. One decoder, strict or
// lenient.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

std::string ToUtf8(std::u32string_view text);

// Strict: nothing when the bytes are not UTF-8 (a cut or broken sequence, an
// overlong form, a surrogate, a code point past U+10FFFF), with the offset of
// the first byte that is not.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes, std::size_t* badOffset = nullptr);

// Lenient: what is not UTF-8 becomes U+FFFD, one for each broken sequence (its
// longest part that could have begun a character), and decoding goes on.
std::u32string FromUtf8(std::string_view bytes);

}  // namespace tavrin
