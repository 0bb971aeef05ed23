#pragma once
// Checks a question bank's bytes the way the game reads them, and tells every
// problem with the line it is on.

#include <string>
#include <string_view>
#include <vector>

namespace tavrin::bank {

// The limits of a bank, from the game's reader and its screens.
inline constexpr int kMaxQuestions = 998;          // records 1..998 of 1000 slots
inline constexpr int kMaxTitleChars = 253;         // TitleLen, a byte, counts CR LF too
inline constexpr int kMaxLineChars = 255;          // QuestionLen and RomajiLen are bytes
inline constexpr int kSmallestLargeTitleSize = 20; // the heading beside the title is 20

// An error makes the game refuse the bank or play it wrong; a warning is
// something it takes that a writer may not want; a note only tells how the
// game reads a line.
enum class Severity { Error, Warning, Note };

struct Finding {
  int line = 0;  // 1-based
  Severity severity = Severity::Error;
  std::string message;
};

struct BankSummary {
  int questions = 0;
  int genres = 0;
  int longestQuestion = 0, longestQuestionLine = 0;
  int longestRomaji = 0, longestRomajiLine = 0;
};

struct CheckReport {
  std::vector<Finding> findings;  // in line order
  BankSummary summary;
  std::string refusal;  // empty when the game loads the bank, else its reason

  int Errors() const;
  int Warnings() const;
  int Notes() const;
};

// Checks the bytes of a bank; shownName names the file in the game's own
// refusal message.
CheckReport CheckBank(std::string_view bytes, const std::string& shownName);

}  // namespace tavrin::bank
