#pragma once
// The question bank mondai.txt: a header record, then three lines per
// question (genre, question text, romaji line), CP932 text with CR LF.

#include <string>
#include <string_view>

#include "datafiles/data_file_error.h"
#include "state/game_state.h"

namespace tavrin {

inline constexpr const char* kQuestionBankFile = "mondai.txt";

// Reads the bank g.BankFile (mondai.txt) into GenreText, QuestionText,
// RomajiText, RecordCount and TitleLen. Throws DataFileError, naming the file
// by its full path, when it cannot be read or breaks the limits of the
// format.
void LoadQuestionBank(GameState& g);

// The same reading, from the file's bytes. shownName names the file in
// messages.
void LoadQuestionBankBytes(GameState& g, std::string_view bytes, const std::string& shownName);

}  // namespace tavrin
