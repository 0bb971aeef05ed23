#pragma once
// Small text helpers of the bank tool: UTF-8 in and out, and how a character
// is named in a message.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::bank {

// Decodes UTF-8; nothing when the bytes are not UTF-8, with the offset of the
// first byte that is not.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes, std::size_t* badOffset = nullptr);
std::string EncodeUtf8(std::u32string_view text);

// 'ア' (U+30A2) for a visible character, U+000A for a control character.
std::string NameChar(char32_t c);

bool IsControl(char32_t c);

}  // namespace tavrin::bank
