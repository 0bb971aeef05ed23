#include "bank/check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "bank/text.h"
#include "datafiles/cp932.h"
#include "datafiles/question_bank.h"
#include "romaji/reading.h"
#include "state/layout.h"

namespace tavrin::bank {
namespace {

// The most characters a line may have and still start on the screen.
int MostThatFit(int (*xOf)(int)) {
  int n = 0;
  while (xOf(n + 1) >= 0) ++n;
  return n;
}

// The game's TitleLen counts the title's CR LF too.
int TitleSizeOfChars(int chars) { return TitleFontSizeOf(chars + 2); }

int LongestLargeTitle() {
  int n = 0;
  while (TitleSizeOfChars(n + 1) >= kSmallestLargeTitleSize) ++n;
  return n;
}

enum class Ending { CrLf, Lf, Cr, None };

struct PhysicalLine {
  std::size_t begin, end;  // bytes of the text, without the line end
  Ending ending;
};

int Chars(std::string_view cp932) {
  auto text = DecodeCp932(cp932);
  return text ? static_cast<int>(text->size()) : 0;
}

std::string Hex(unsigned char b) {
  char s[8];
  std::snprintf(s, sizeof s, "0x%02X", b);
  return s;
}

// The first control character of a text, or 0.
char32_t FirstControl(const std::u32string& text) {
  for (char32_t c : text) {
    if (IsControl(c)) return c;
  }
  return 0;
}

const std::string kShifted = "; an extra or missing line shifts every later question by one line";

// One check of one bank, in the steps CheckBank names.
class BankChecker {
 public:
  BankChecker(std::string_view bytes, const std::string& shownName) : bytes_(bytes), shownName_(shownName) {}

  CheckReport Run() {
    TakeTheGamesVerdict();
    if (bytes_.empty()) {
      Error(1, "the file is empty");
      return Finish();
    }
    SplitLines();
    CheckLineEndsAndText();
    CheckQuestionCount();
    auto g = std::make_unique<GameState>();
    if (!ReadAsTheGame(*g)) return Finish();
    for (int k = 1; k < g->RecordCount; ++k) CheckQuestion(*g, k);
    report_.summary.questions = std::max(g->RecordCount - 1, 0);
    report_.summary.genres = static_cast<int>(genres_.size());
    CheckTitle(*g);
    CheckLinesAfterTheLastQuestion(g->RecordCount);
    if (report_.summary.questions == 0) Error(static_cast<int>(lines_.size()), "the bank holds no question");
    // Whatever makes the game refuse the file has been named above; should
    // anything have been missed, the game's own word stands.
    if (!report_.refusal.empty() && report_.Errors() == 0) {
      Error(1, "the game refuses the file: " + report_.refusal);
    }
    return Finish();
  }

 private:
  void Error(int line, std::string message) {
    report_.findings.push_back({line, Severity::Error, std::move(message)});
  }
  void Warning(int line, std::string message) {
    report_.findings.push_back({line, Severity::Warning, std::move(message)});
  }
  void Note(int line, std::string message) {
    report_.findings.push_back({line, Severity::Note, std::move(message)});
  }

  CheckReport Finish() {
    std::stable_sort(report_.findings.begin(), report_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(report_);
  }

  // The game's own verdict on the file as it is.
  void TakeTheGamesVerdict() {
    auto g = std::make_unique<GameState>();
    try {
      LoadQuestionBankBytes(*g, bytes_, shownName_);
    } catch (const DataFileError& e) {
      report_.refusal = e.what();
    }
  }

  // Lines as an editor shows them, with how each ends. CR and LF bytes never
  // occur inside a code page 932 character, so the bytes can be split as they
  // are.
  void SplitLines() {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < bytes_.size();) {
      if (bytes_[i] == '\r') {
        bool lf = i + 1 < bytes_.size() && bytes_[i + 1] == '\n';
        lines_.push_back({begin, i, lf ? Ending::CrLf : Ending::Cr});
        crAt_.push_back(i);
        crLine_.push_back(static_cast<int>(lines_.size()));
        i += lf ? 2 : 1;
        begin = i;
      } else if (bytes_[i] == '\n') {
        lines_.push_back({begin, i, Ending::Lf});
        begin = ++i;
      } else {
        ++i;
      }
    }
    if (begin < bytes_.size()) lines_.push_back({begin, bytes_.size(), Ending::None});
  }

  // Line ends, and text that is not code page 932. The copy `clean_` has
  // every byte that does not decode replaced, so the rest can still be
  // checked.
  void CheckLineEndsAndText() {
    clean_ = std::string(bytes_);
    bool undecodable = false;
    for (std::size_t n = 0; n < lines_.size(); ++n) {
      const PhysicalLine& l = lines_[n];
      const int number = static_cast<int>(n) + 1;
      CheckLineEnd(number, l.ending);
      bool reported = false;
      for (std::size_t tries = 0; tries <= l.end - l.begin; ++tries) {
        DecodeError at;
        if (DecodeCp932(std::string_view(clean_).substr(l.begin, l.end - l.begin), &at)) break;
        if (!reported) {
          Error(number, "byte " + Hex(static_cast<unsigned char>(clean_[l.begin + at.offset])) +
                            " at byte " + std::to_string(at.offset + 1) +
                            " of the line is not code page 932 (Shift_JIS) text");
          reported = true;
        }
        undecodable = true;
        clean_[l.begin + at.offset] = '?';
      }
    }
    if (undecodable && DecodeUtf8(bytes_)) {
      Error(1,
            "the file looks like UTF-8 text; a bank is code page 932 (tavrin-bank build writes "
            "one from a UTF-8 source)");
    }
  }

  void CheckLineEnd(int number, Ending ending) {
    switch (ending) {
      case Ending::Lf:
        Error(number,
              "the line ends with LF alone; the game breaks lines only at CR, so it reads this "
              "line and the next as one (end every line with CR LF)");
        break;
      case Ending::Cr:
        Error(number,
              "the line ends with CR alone; the game takes the next character for the LF and "
              "drops it (end every line with CR LF)");
        break;
      case Ending::None:
        Error(number,
              "the last line does not end with CR LF; the game counts a question only once the "
              "line break after its romaji line is read");
        break;
      case Ending::CrLf: break;
    }
  }

  // The game's lines run from one CR to the next; a record is three of them.
  // A 1000th record has no room: the CR that completes it ends the reading.
  void CheckQuestionCount() {
    const std::size_t refusedCr = 3 * (kMaxQuestions + 2) - 1;
    tooMany_ = crAt_.size() > refusedCr;
    viewCrs_ = tooMany_ ? refusedCr : crAt_.size();
    viewEnd_ = tooMany_ ? crAt_[refusedCr] : clean_.size();
    if (tooMany_) {
      Error(crLine_[refusedCr], "this line completes question " + std::to_string(kMaxQuestions + 1) +
                                    "; a bank holds at most " + std::to_string(kMaxQuestions) +
                                    " questions, so the game refuses the file");
    }
  }

  // The editor's line where the game's line j (0-based) starts.
  int GameLineStart(std::size_t j) const { return j == 0 ? 1 : crLine_[j - 1] + 1; }

  // The bank as the game would read it, with what makes the game refuse it
  // set aside so the rest can be checked: undecodable bytes, a first line too
  // short to trim, an overlong title, a line holding nothing after a lone CR.
  // False when the game refuses even that.
  bool ReadAsTheGame(GameState& g) {
    const std::size_t completeLines = viewCrs_ / 3 * 3;
    std::string view;
    for (std::size_t j = 0; j <= viewCrs_; ++j) {
      std::size_t from = j == 0 ? 0 : crAt_[j - 1];
      std::size_t to = j < viewCrs_ ? crAt_[j] : viewEnd_;
      std::string slice = clean_.substr(from, to - from);
      int chars = Chars(slice);
      if (j == 0 && chars < 2) {
        Error(1,
              "the first line holds fewer than two characters; the game removes two characters "
              "from it and refuses a bank where it cannot");
        slice = "xx" + slice;
      }
      if (j == 1 && chars > kMaxTitleChars + 2) {
        Error(GameLineStart(1), "the title is " + std::to_string(chars - 2) +
                                    " characters long; the game refuses a title of " +
                                    std::to_string(kMaxTitleChars + 1) + " characters or more");
        slice = "\r\n";
        titleRefused_ = true;
      }
      if (j >= 1 && j < completeLines && chars < 2) {
        Error(GameLineStart(j),
              "the line before ends with CR alone and this line is empty, which leaves the game "
              "nothing to remove for the line break: it refuses the file");
        slice = "\r\n";
      }
      view += slice;
    }
    try {
      LoadQuestionBankBytes(g, view, shownName_);
    } catch (const DataFileError& e) {
      Error(1, std::string("the game refuses the file: ") + e.what());
      return false;
    }
    return true;
  }

  // Question k: its three lines, whether it is given twice, and its part of
  // the summary.
  void CheckQuestion(const GameState& g, int k) {
    const std::u32string& question = g.QuestionText[k];
    const std::u32string& romaji = g.RomajiText[k];
    const int questionLine = GameLineStart(3 * k + 1);
    const int romajiLine = GameLineStart(3 * k + 2);
    CheckGenre(g.GenreText[k], GameLineStart(3 * k));
    CheckQuestionText(question, questionLine);
    CheckRomajiLine(romaji, romajiLine);

    auto [it, fresh] = seen_.emplace(question + U'\n' + romaji, questionLine);
    if (!fresh && !question.empty()) {
      Warning(questionLine, "the same question and romaji line as line " + std::to_string(it->second) +
                                "; it is picked twice as often");
    }

    BankSummary& summary = report_.summary;
    const int questionLen = static_cast<int>(question.size());
    const int romajiLen = static_cast<int>(romaji.size());
    if (questionLen > summary.longestQuestion) {
      summary.longestQuestion = questionLen;
      summary.longestQuestionLine = questionLine;
    }
    if (romajiLen > summary.longestRomaji) {
      summary.longestRomaji = romajiLen;
      summary.longestRomajiLine = romajiLine;
    }
  }

  void CheckGenre(const std::u32string& genre, int line) {
    static const int fit = MostThatFit(GenreXOf);
    const int length = static_cast<int>(genre.size());
    genres_.insert(genre);
    if (genre.empty()) {
      Error(line, "the genre line is empty" + kShifted);
    } else if (length > fit) {
      Error(line, "the genre is " + std::to_string(length) + " characters; at most " +
                      std::to_string(fit) + " fit across the screen at its size");
    }
    if (char32_t c = FirstControl(genre)) {
      Error(line, "the genre line holds the control character " + NameChar(c));
    }
  }

  void CheckQuestionText(const std::u32string& question, int line) {
    static const int fit = MostThatFit([](int n) { return QuestionXOf(n); });
    const int length = static_cast<int>(question.size());
    if (question.empty()) {
      Error(line, "the question text is empty" + kShifted);
    } else if (length > kMaxLineChars) {
      Error(line, "the question text is " + std::to_string(length) +
                      " characters; the game stops when it picks a question over " +
                      std::to_string(kMaxLineChars));
    } else if (length > fit) {
      Error(line, "the question text is " + std::to_string(length) + " characters; at most " +
                      std::to_string(fit) + " fit across the screen");
    }
    if (char32_t c = FirstControl(question)) {
      Error(line, "the question text holds the control character " + NameChar(c));
    }
  }

  void CheckRomajiLine(const std::u32string& romaji, int line) {
    static const int fit = MostThatFit([](int n) { return RomajiXOf(n); });
    const int length = static_cast<int>(romaji.size());
    if (romaji.empty()) {
      Error(line, "the romaji line is empty" + kShifted);
    } else if (length > kMaxLineChars) {
      Error(line, "the romaji line is " + std::to_string(length) +
                      " characters; the game stops when it picks a romaji line over " +
                      std::to_string(kMaxLineChars));
    } else if (length > fit) {
      Error(line, "the romaji line is " + std::to_string(length) + " characters; at most " +
                      std::to_string(fit) + " fit across the screen");
    }
    // The player types the line exactly as shown: every character has to be
    // one key of printable ASCII, letters in lower case.
    for (char32_t c : romaji) {
      if (c < 0x20 || c > 0x7E) {
        std::string message = "the romaji line holds " + NameChar(c) +
                              ", which a player cannot type (only printable ASCII)";
        if (c >= 0x3000) message += kShifted;
        Error(line, message);
        break;
      }
      if (c >= U'A' && c <= U'Z') {
        Error(line, "the romaji line holds the capital " + NameChar(c) +
                        "; letters are compared exactly and typed in lower case");
        break;
      }
    }
    if (!romaji.empty() && romaji.front() == U' ') {
      Error(line, "the romaji line begins with a space, which the player cannot see");
    }
    if (romaji.size() > 1 && romaji.back() == U' ') {
      Error(line, "the romaji line ends with a space, which the player cannot see");
    }
    CheckFreeRomaji(romaji, line);
  }

  // Free romaji plays a line it cannot read back into kana as written in the
  // standard judgement; a line that reads two ways it plays taking the
  // spellings of both. A line no player can type has its error already.
  void CheckFreeRomaji(const std::u32string& romaji, int line) {
    const bool typeable = std::all_of(romaji.begin(), romaji.end(),
                                      [](char32_t c) { return c >= 0x20 && c <= 0x7E; });
    if (romaji.empty() || !typeable) return;
    const RomajiReading reading = ReadRomajiLine(romaji);
    if (!reading.ok()) {
      Warning(line,
              "free romaji cannot read the line back into kana, so a free game judges it as a "
              "standard game does: " + reading.failure);
      return;
    }
    // Appended piece by piece, as GCC 12 takes "'" + a string for an
    // overlapping copy (-Wrestrict).
    std::string twoWays;
    std::size_t column = 1;
    for (const RomajiUnit& u : reading.units) {
      if (!u.otherKana.empty()) {
        twoWays += twoWays.empty() ? "'" : "; '";
        twoWays += u.spelling;
        twoWays += "' at column ";
        twoWays += std::to_string(column);
        twoWays += " as ";
        twoWays += EncodeUtf8(u.kana);
        twoWays += " (as an input method reads it) or as ";
        twoWays += EncodeUtf8(u.otherKana);
      }
      column += u.spelling.size();
    }
    if (!twoWays.empty()) {
      Note(line, "free romaji reads the line in two ways and takes the spellings of both: " + twoWays);
    }
  }

  void CheckTitle(const GameState& g) {
    if (g.RecordCount < 1 || titleRefused_) return;
    const int titleChars = static_cast<int>(g.QuestionText[0].size());
    const int size = TitleSizeOfChars(titleChars);
    if (titleChars == 0) {
      Warning(GameLineStart(1), "the title is empty");
    } else if (size < kSmallestLargeTitleSize) {
      Warning(GameLineStart(1), "the title is " + std::to_string(titleChars) +
                                    " characters; the title screen draws it at " +
                                    std::to_string(size) + " points (titles of up to " +
                                    std::to_string(LongestLargeTitle()) + " characters get " +
                                    std::to_string(kSmallestLargeTitleSize) + " or more)");
    }
  }

  // Lines after the last whole question: the game reads them but never counts
  // them. Blank lines there do no harm.
  void CheckLinesAfterTheLastQuestion(int records) {
    if (records < 1 || tooMany_ || lines_.back().ending == Ending::None) return;
    for (std::size_t j = 3 * static_cast<std::size_t>(records); j <= viewCrs_; ++j) {
      std::size_t from = crAt_[j - 1];
      std::size_t to = j < viewCrs_ ? crAt_[j] : viewEnd_;
      std::string_view slice = std::string_view(clean_).substr(from, to - from);
      if (slice.find_first_not_of("\r\n") != std::string_view::npos) {
        Error(GameLineStart(j),
              "the lines from here do not make a whole question (genre, question text, romaji "
              "line); the game leaves them out");
        return;
      }
    }
  }

  std::string_view bytes_;
  const std::string& shownName_;
  CheckReport report_;

  std::vector<PhysicalLine> lines_;
  std::vector<std::size_t> crAt_;  // offset of every CR
  std::vector<int> crLine_;        // the line each CR ends
  std::string clean_;

  bool tooMany_ = false;      // more questions than a bank holds
  std::size_t viewCrs_ = 0;   // the CRs the game reads
  std::size_t viewEnd_ = 0;   // where its reading ends
  bool titleRefused_ = false;

  std::set<std::u32string> genres_;
  std::map<std::u32string, int> seen_;  // question and romaji, to their line
};

}  // namespace

namespace {

int Count(const std::vector<Finding>& findings, Severity severity) {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                         [severity](const Finding& f) { return f.severity == severity; }));
}

}  // namespace

int CheckReport::Warnings() const { return Count(findings, Severity::Warning); }

int CheckReport::Errors() const { return Count(findings, Severity::Error); }

int CheckReport::Notes() const { return Count(findings, Severity::Note); }

CheckReport CheckBank(std::string_view bytes, const std::string& shownName) {
  return BankChecker(bytes, shownName).Run();
}

}  // namespace tavrin::bank
