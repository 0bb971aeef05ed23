#pragma once
// Small text helpers of the bank tool: UTF-8 out, and how a character is
// named in a message. UTF-8 is decoded by the game's one decoder
// (device/utf8.h: DecodeUtf8).

#include <string>
#include <string_view>

#include "device/utf8.h"

namespace tavrin::bank {

std::string EncodeUtf8(std::u32string_view text);

// 'ア' (U+30A2) for a visible character, U+000A for a control character.
std::string NameChar(char32_t c);

bool IsControl(char32_t c);

}  // namespace tavrin::bank
