#pragma once
// UTF-8 for the texts the game holds as code points: message box texts,
// readable logs, test scripts and tools.

#include <string>
#include <string_view>

namespace tavrin {

std::string ToUtf8(std::u32string_view text);
// Lenient: a malformed sequence still yields one code point; callers that
// must reject bad input validate it themselves.
std::u32string FromUtf8(std::string_view text);

}  // namespace tavrin
