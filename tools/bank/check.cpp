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

}  // namespace

int CheckReport::Errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::Error;
  }));
}

int CheckReport::Warnings() const { return static_cast<int>(findings.size()) - Errors(); }

CheckReport CheckBank(std::string_view bytes, const std::string& shownName) {
  CheckReport report;
  auto error = [&](int line, std::string message) {
    report.findings.push_back({line, Severity::Error, std::move(message)});
  };
  auto warning = [&](int line, std::string message) {
    report.findings.push_back({line, Severity::Warning, std::move(message)});
  };
  auto finish = [&]() {
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return report;
  };

  // The game's own verdict on the file as it is.
  {
    auto g = std::make_unique<GameState>();
    try {
      LoadQuestionBankBytes(*g, bytes, shownName);
    } catch (const DataFileError& e) {
      report.refusal = e.what();
    }
  }

  if (bytes.empty()) {
    error(1, "the file is empty");
    return finish();
  }

  // Lines as an editor shows them, with how each ends. CR and LF bytes never
  // occur inside a code page 932 character, so the bytes can be split as they
  // are.
  std::vector<PhysicalLine> lines;
  std::vector<std::size_t> crAt;  // offset of every CR
  std::vector<int> crLine;        // the line each CR ends
  std::size_t begin = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '\r') {
      bool lf = i + 1 < bytes.size() && bytes[i + 1] == '\n';
      lines.push_back({begin, i, lf ? Ending::CrLf : Ending::Cr});
      crAt.push_back(i);
      crLine.push_back(static_cast<int>(lines.size()));
      i += lf ? 2 : 1;
      begin = i;
    } else if (bytes[i] == '\n') {
      lines.push_back({begin, i, Ending::Lf});
      begin = ++i;
    } else {
      ++i;
    }
  }
  if (begin < bytes.size()) lines.push_back({begin, bytes.size(), Ending::None});
  const int lastLine = static_cast<int>(lines.size());

  // Line ends, and text that is not code page 932. The copy `clean` has every
  // byte that does not decode replaced, so the rest can still be checked.
  std::string clean(bytes);
  bool undecodable = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const PhysicalLine& l = lines[n];
    int number = static_cast<int>(n) + 1;
    switch (l.ending) {
      case Ending::Lf:
        error(number,
              "the line ends with LF alone; the game breaks lines only at CR, so it reads this "
              "line and the next as one (end every line with CR LF)");
        break;
      case Ending::Cr:
        error(number,
              "the line ends with CR alone; the game takes the next character for the LF and "
              "drops it (end every line with CR LF)");
        break;
      case Ending::None:
        error(number,
              "the last line does not end with CR LF; the game counts a question only once the "
              "line break after its romaji line is read");
        break;
      case Ending::CrLf: break;
    }
    bool reported = false;
    for (std::size_t tries = 0; tries <= l.end - l.begin; ++tries) {
      DecodeError at;
      if (DecodeCp932(std::string_view(clean).substr(l.begin, l.end - l.begin), &at)) break;
      if (!reported) {
        error(number, "byte " + Hex(static_cast<unsigned char>(clean[l.begin + at.offset])) +
                          " at byte " + std::to_string(at.offset + 1) +
                          " of the line is not code page 932 (Shift_JIS) text");
        reported = true;
      }
      undecodable = true;
      clean[l.begin + at.offset] = '?';
    }
  }
  if (undecodable && DecodeUtf8(bytes)) {
    error(1,
          "the file looks like UTF-8 text; a bank is code page 932 (tavrin-bank build writes "
          "one from a UTF-8 source)");
  }

  // The game's lines run from one CR to the next; a record is three of them.
  // A 1000th record has no room: the CR that completes it ends the reading.
  const std::size_t refusedCr = 3 * (kMaxQuestions + 2) - 1;
  bool tooMany = crAt.size() > refusedCr;
  std::size_t viewCrs = tooMany ? refusedCr : crAt.size();
  std::size_t viewEnd = tooMany ? crAt[refusedCr] : clean.size();
  if (tooMany) {
    error(crLine[refusedCr], "this line completes question " + std::to_string(kMaxQuestions + 1) +
                                 "; a bank holds at most " + std::to_string(kMaxQuestions) +
                                 " questions, so the game refuses the file");
  }
  auto gameLineStart = [&](std::size_t j) { return j == 0 ? 1 : crLine[j - 1] + 1; };
  const std::size_t completeLines = viewCrs / 3 * 3;

  // The bank as the game would read it, with what makes the game refuse it
  // set aside so the rest can be checked: undecodable bytes, a first line too
  // short to trim, an overlong title, a line holding nothing after a lone CR.
  std::string view;
  bool titleRefused = false;
  for (std::size_t j = 0; j <= viewCrs; ++j) {
    std::size_t from = j == 0 ? 0 : crAt[j - 1];
    std::size_t to = j < viewCrs ? crAt[j] : viewEnd;
    std::string slice = clean.substr(from, to - from);
    int chars = Chars(slice);
    if (j == 0 && chars < 2) {
      error(1,
            "the first line holds fewer than two characters; the game removes two characters "
            "from it and refuses a bank where it cannot");
      slice = "xx" + slice;
    }
    if (j == 1 && chars > kMaxTitleChars + 2) {
      error(gameLineStart(1), "the title is " + std::to_string(chars - 2) +
                                  " characters long; the game refuses a title of " +
                                  std::to_string(kMaxTitleChars + 1) + " characters or more");
      slice = "\r\n";
      titleRefused = true;
    }
    if (j >= 1 && j < completeLines && chars < 2) {
      error(gameLineStart(j),
            "the line before ends with CR alone and this line is empty, which leaves the game "
            "nothing to remove for the line break: it refuses the file");
      slice = "\r\n";
    }
    view += slice;
  }

  auto g = std::make_unique<GameState>();
  try {
    LoadQuestionBankBytes(*g, view, shownName);
  } catch (const DataFileError& e) {
    error(1, std::string("the game refuses the file: ") + e.what());
    return finish();
  }

  const int records = g->RecordCount;
  const int genreFit = MostThatFit(GenreXOf);
  const int questionFit = MostThatFit([](int n) { return QuestionXOf(n); });
  const int romajiFit = MostThatFit([](int n) { return RomajiXOf(n); });
  std::set<std::u32string> genres;
  std::map<std::u32string, int> seen;  // question and romaji, to their line
  BankSummary& summary = report.summary;

  for (int k = 1; k < records; ++k) {
    const std::u32string& genre = g->GenreText[k];
    const std::u32string& question = g->QuestionText[k];
    const std::u32string& romaji = g->RomajiText[k];
    const int genreLine = gameLineStart(3 * k);
    const int questionLine = gameLineStart(3 * k + 1);
    const int romajiLine = gameLineStart(3 * k + 2);
    const int genreLen = static_cast<int>(genre.size());
    const int questionLen = static_cast<int>(question.size());
    const int romajiLen = static_cast<int>(romaji.size());
    const std::string shifted = "; an extra or missing line shifts every later question by one line";

    genres.insert(genre);
    if (genre.empty()) {
      error(genreLine, "the genre line is empty" + shifted);
    } else if (genreLen > genreFit) {
      error(genreLine, "the genre is " + std::to_string(genreLen) + " characters; at most " +
                           std::to_string(genreFit) + " fit across the screen at its size");
    }
    if (char32_t c = FirstControl(genre)) {
      error(genreLine, "the genre line holds the control character " + NameChar(c));
    }

    if (question.empty()) {
      error(questionLine, "the question text is empty" + shifted);
    } else if (questionLen > kMaxLineChars) {
      error(questionLine, "the question text is " + std::to_string(questionLen) +
                              " characters; the game stops when it picks a question over " +
                              std::to_string(kMaxLineChars));
    } else if (questionLen > questionFit) {
      error(questionLine, "the question text is " + std::to_string(questionLen) +
                              " characters; at most " + std::to_string(questionFit) +
                              " fit across the screen");
    }
    if (char32_t c = FirstControl(question)) {
      error(questionLine, "the question text holds the control character " + NameChar(c));
    }

    if (romaji.empty()) {
      error(romajiLine, "the romaji line is empty" + shifted);
    } else if (romajiLen > kMaxLineChars) {
      error(romajiLine, "the romaji line is " + std::to_string(romajiLen) +
                            " characters; the game stops when it picks a romaji line over " +
                            std::to_string(kMaxLineChars));
    } else if (romajiLen > romajiFit) {
      error(romajiLine, "the romaji line is " + std::to_string(romajiLen) +
                            " characters; at most " + std::to_string(romajiFit) +
                            " fit across the screen");
    }
    // The player types the line exactly as shown: every character has to be
    // one key of printable ASCII, letters in lower case.
    for (char32_t c : romaji) {
      if (c < 0x20 || c > 0x7E) {
        std::string message = "the romaji line holds " + NameChar(c) +
                              ", which a player cannot type (only printable ASCII)";
        if (c >= 0x3000) message += shifted;
        error(romajiLine, message);
        break;
      }
      if (c >= U'A' && c <= U'Z') {
        error(romajiLine, "the romaji line holds the capital " + NameChar(c) +
                              "; letters are compared exactly and typed in lower case");
        break;
      }
    }
    if (!romaji.empty() && romaji.front() == U' ') {
      error(romajiLine, "the romaji line begins with a space, which the player cannot see");
    }
    if (romaji.size() > 1 && romaji.back() == U' ') {
      error(romajiLine, "the romaji line ends with a space, which the player cannot see");
    }
    // Free romaji plays a line it cannot read back into kana as written. A
    // line no player can type has its error already.
    const bool typeable = std::all_of(romaji.begin(), romaji.end(),
                                      [](char32_t c) { return c >= 0x20 && c <= 0x7E; });
    if (!romaji.empty() && typeable) {
      RomajiReading reading = ReadRomajiLine(romaji);
      if (!reading.ok()) {
        warning(romajiLine,
                "free romaji cannot read the line back into kana, so a free game judges it as a "
                "standard game does: " + reading.failure);
      }
    }

    auto [it, fresh] = seen.emplace(question + U'\n' + romaji, questionLine);
    if (!fresh && !question.empty()) {
      warning(questionLine, "the same question and romaji line as line " + std::to_string(it->second) +
                                "; it is picked twice as often");
    }

    if (questionLen > summary.longestQuestion) {
      summary.longestQuestion = questionLen;
      summary.longestQuestionLine = questionLine;
    }
    if (romajiLen > summary.longestRomaji) {
      summary.longestRomaji = romajiLen;
      summary.longestRomajiLine = romajiLine;
    }
  }
  summary.questions = std::max(records - 1, 0);
  summary.genres = static_cast<int>(genres.size());

  if (records >= 1 && !titleRefused) {
    int titleChars = static_cast<int>(g->QuestionText[0].size());
    int size = TitleSizeOfChars(titleChars);
    if (titleChars == 0) {
      warning(gameLineStart(1), "the title is empty");
    } else if (size < kSmallestLargeTitleSize) {
      warning(gameLineStart(1), "the title is " + std::to_string(titleChars) +
                                    " characters; the title screen draws it at " +
                                    std::to_string(size) + " points (titles of up to " +
                                    std::to_string(LongestLargeTitle()) + " characters get " +
                                    std::to_string(kSmallestLargeTitleSize) + " or more)");
    }
  }

  // Lines after the last whole question: the game reads them but never counts
  // them. Blank lines there do no harm.
  if (records >= 1 && !tooMany && lines.back().ending != Ending::None) {
    for (std::size_t j = 3 * static_cast<std::size_t>(records); j <= viewCrs; ++j) {
      std::size_t from = crAt[j - 1];
      std::size_t to = j < viewCrs ? crAt[j] : viewEnd;
      std::string_view slice = std::string_view(clean).substr(from, to - from);
      if (slice.find_first_not_of("\r\n") != std::string_view::npos) {
        error(gameLineStart(j),
              "the lines from here do not make a whole question (genre, question text, romaji "
              "line); the game leaves them out");
        break;
      }
    }
  }

  if (summary.questions == 0) {
    error(lastLine, "the bank holds no question");
  }

  // Whatever makes the game refuse the file has been named above; should
  // anything have been missed, the game's own word stands.
  if (!report.refusal.empty() && report.Errors() == 0) {
    error(1, "the game refuses the file: " + report.refusal);
  }
  return finish();
}

}  // namespace tavrin::bank
