#pragma once
// The game's lines on standard error. Every one begins with "tavrin: ", in
// both editions, and says in one line what happened (DEVELOPERS.md).

#include <string_view>

namespace tavrin {

inline constexpr std::string_view kStderrPrefix = "tavrin: ";

// Writes "tavrin: ", the message and a line end on standard error, at once.
void WriteStderrLine(std::string_view message);

}  // namespace tavrin
