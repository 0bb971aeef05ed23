#include "datafiles/question_bank.h"

#include "datafiles/cp932.h"
#include "datafiles/read_whole_file.h"

namespace tavrin {

namespace {

// 1-based line number of a byte offset.
int LineOfOffset(std::string_view bytes, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
    if (bytes[i] == '\n') ++line;
  }
  return line;
}

}  // namespace

void LoadQuestionBankBytes(GameState& g, std::string_view bytes, const std::string& shownName) {
  DecodeError decodeError;
  auto text = DecodeCp932(bytes, &decodeError);
  if (!text) {
    throw DataFileError(shownName + ": line " +
                        std::to_string(LineOfOffset(bytes, decodeError.offset)) +
                        " is not Shift_JIS (code page 932) text");
  }

  for (int k = 0; k < kBankSlots; ++k) {
    g.GenreText[k].clear();
    g.QuestionText[k].clear();
    g.RomajiText[k].clear();
  }
  g.RecordCount = 0;
  g.TitleLen = 0;

  // A carriage return moves to the next line before it is stored, so every
  // line but the first begins with the CR LF that ended the line before it.
  // Kept on purpose [blank-line-shifts]: records are counted in lines alone,
  // so a blank line shifts every later record by one, and a bank without CR
  // holds no record.
  int line = 0;         // 0 genre, 1 question text, 2 romaji line
  int recordCount = 0;  // records completed
  int titleLen = 0;
  int fileLine = 1;
  for (char32_t c : *text) {
    if (c == U'\r') {
      ++fileLine;
      ++line;
      if (line == 3) {
        line = 0;
        ++recordCount;
        if (recordCount >= kBankSlots) {
          throw DataFileError(shownName + ": line " + std::to_string(fileLine - 1) +
                              " completes a 1000th record; a bank holds at most 998 questions");
        }
      }
    }
    switch (line) {
      case 0: g.GenreText[recordCount] += c; break;
      case 1:
        g.QuestionText[recordCount] += c;
        if (recordCount == 0) {
          // Kept on purpose [title-length]: the CR LF before the title counts.
          ++titleLen;
          if (titleLen > 255) {
            throw DataFileError(shownName +
                                ": the title (line 2) is longer than 253 characters");
          }
        }
        break;
      default: g.RomajiText[recordCount] += c; break;
    }
  }
  g.RecordCount = recordCount;
  g.TitleLen = titleLen;

  for (int k = 0; k < recordCount; ++k) {
    for (std::u32string* field : {&g.GenreText[k], &g.QuestionText[k], &g.RomajiText[k]}) {
      if (field->size() < 2) {
        if (k == 0 && field == &g.GenreText[0]) {
          throw DataFileError(shownName + ": the first line holds fewer than two characters");
        }
        int lineNo = 3 * k + static_cast<int>(field == &g.GenreText[k]   ? 1
                                              : field == &g.QuestionText[k] ? 2
                                                                            : 3);
        throw DataFileError(shownName + ": line " + std::to_string(lineNo) +
                            " does not begin after a CR LF line break");
      }
      field->erase(0, 2);
    }
  }
}

void LoadQuestionBank(GameState& g) {
  std::string bytes = ReadWholeFile(g.BankFile, g.BankFile);
  LoadQuestionBankBytes(g, bytes, g.BankFile);
}

}  // namespace tavrin
