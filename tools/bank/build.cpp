#include "bank/build.h"

#include <algorithm>
#include <map>

#include "bank/romaji.h"
#include "bank/text.h"
#include "datafiles/cp932.h"

namespace tavrin::bank {
namespace {

bool IsBlank(std::u32string_view text) {
  return text.find_first_not_of(U" \t\u3000") == std::u32string_view::npos;
}

std::vector<std::u32string> SplitTabs(const std::u32string& text) {
  std::vector<std::u32string> fields;
  std::size_t from = 0;
  while (true) {
    std::size_t tab = text.find(U'\t', from);
    fields.push_back(text.substr(from, tab == std::u32string::npos ? tab : tab - from));
    if (tab == std::u32string::npos) return fields;
    from = tab + 1;
  }
}

struct Directive {
  int line = 0;
  std::u32string text;
};

class Builder {
 public:
  BuildResult Run(std::string_view source) {
    ReadSource(source);
    if (first_.line == 0) Error(1, "the source has no @first line (the bank's first line)");
    if (title_.line == 0) Error(1, "the source has no @title line (the title of the bank)");

    // The bank is written from what could be read, so that check names the
    // problems of the rest too; it is kept only when nothing went wrong.
    // Bank line n comes from source line sourceLineOf[n]. The empty third line
    // has none: what check says of it (a bank without questions) is said of
    // the end of the source.
    std::vector<int> sourceLineOf = {0, first_.line, title_.line, 0};
    std::string bank;
    bank += Encode(first_.line == 0 ? U"xx" : first_.text, first_.line, "the first line");
    bank += Encode(title_.text, title_.line, "the title");
    bank += "\r\n";
    for (const SourceQuestion& q : result_.questions) {
      bank += Encode(q.genre, q.line, "the genre");
      bank += Encode(q.question, q.line, "the question text");
      bank += q.romaji + "\r\n";
      sourceLineOf.insert(sourceLineOf.end(), 3, q.line);
    }

    // Notes tell how free romaji reads a line; the lines here are the tool's
    // own, spelt to be read as their readings, so they are left out.
    CheckReport report = CheckBank(bank, "the bank");
    for (const Finding& f : report.findings) {
      if (f.severity == Severity::Note) continue;
      int line = f.line < static_cast<int>(sourceLineOf.size()) ? sourceLineOf[f.line] : lastLine_;
      result_.findings.push_back({line == 0 ? lastLine_ : line, f.severity, f.message});
    }

    std::stable_sort(result_.findings.begin(), result_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    result_.ok = std::none_of(result_.findings.begin(), result_.findings.end(),
                              [](const Finding& f) { return f.severity == Severity::Error; });
    if (result_.ok) result_.bank = std::move(bank);
    return std::move(result_);
  }

 private:
  void Error(int line, std::string message) {
    result_.findings.push_back({line, Severity::Error, std::move(message)});
  }

  void ReadSource(std::string_view source) {
    int number = 0;
    std::size_t from = 0;
    while (from < source.size()) {
      std::size_t lf = source.find('\n', from);
      std::size_t to = lf == std::string_view::npos ? source.size() : lf;
      std::string_view bytes = source.substr(from, to - from);
      from = lf == std::string_view::npos ? source.size() : lf + 1;
      ++number;
      if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
      // A byte order mark, as some editors write one.
      if (number == 1 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
      std::size_t bad = 0;
      auto text = DecodeUtf8(bytes, &bad);
      if (!text) {
        Error(number, "byte " + std::to_string(bad + 1) + " of the line is not UTF-8 text");
        continue;
      }
      ReadLine(number, *text);
    }
    lastLine_ = std::max(number, 1);
  }

  void ReadLine(int number, const std::u32string& text) {
    if (IsBlank(text) || text[0] == U'#') return;
    if (std::size_t cr = text.find(U'\r'); cr != std::u32string::npos) {
      Error(number, "a carriage return inside the line (lines end with LF or CR LF)");
      return;
    }
    if (text[0] == U'@') {
      ReadDirective(number, text);
      return;
    }
    sawQuestionLine_ = true;
    std::vector<std::u32string> fields = SplitTabs(text);
    if (fields.size() != 3) {
      Error(number, "a question line is genre, question text and kana reading separated by "
                    "tabs; this line has " + std::to_string(fields.size()) + " field" +
                    (fields.size() == 1 ? "" : "s"));
      return;
    }
    SourceQuestion q{number, fields[0], fields[1], fields[2], ""};
    bool ok = true;
    if (q.genre.empty()) ok = false, Error(number, "the genre is empty");
    if (q.question.empty()) ok = false, Error(number, "the question text is empty");
    RomajiResult romaji = ReadingToRomaji(q.reading);
    if (!romaji.ok()) {
      ok = false;
      Error(number, romaji.error);
    }
    q.romaji = romaji.romaji;
    if (ok) result_.questions.push_back(std::move(q));
  }

  void ReadDirective(int number, const std::u32string& text) {
    std::size_t tab = text.find_first_of(U"\t \u3000");
    std::u32string name = text.substr(0, tab);
    Directive* target = name == U"@first" ? &first_ : name == U"@title" ? &title_ : nullptr;
    if (!target) {
      Error(number, "unknown directive " + EncodeUtf8(name) + " (there are @first and @title)");
      return;
    }
    if (tab == std::u32string::npos || text[tab] != U'\t') {
      Error(number, EncodeUtf8(name) + " is followed by a tab and its text");
      return;
    }
    if (target->line != 0) {
      Error(number, EncodeUtf8(name) + " is given twice (first at line " +
                        std::to_string(target->line) + ")");
      return;
    }
    if (sawQuestionLine_) {
      Error(number, EncodeUtf8(name) + " comes after a question; it belongs before them");
    }
    std::u32string value = text.substr(tab + 1);
    if (value.find(U'\t') != std::u32string::npos) {
      Error(number, "the text of " + EncodeUtf8(name) + " holds a tab");
      return;
    }
    target->line = number;
    target->text = value;
  }

  // The line in code page 932 with its CR LF. A character without a CP932
  // form, or one that would read back as another ASCII sign (¥ as \), is an
  // error; ～ and 〜, － and −, which CP932 keeps as one sign, are not.
  std::string Encode(const std::u32string& text, int line, const char* what) {
    if (char32_t c = [&] {
          for (char32_t ch : text) {
            if (IsControl(ch)) return ch;
          }
          return char32_t{0};
        }()) {
      Error(line, std::string(what) + " holds the control character " + NameChar(c));
    }
    auto bytes = EncodeCp932(text);
    if (!bytes) {
      for (char32_t c : text) {
        if (!FitsCp932(c)) {
          Error(line, std::string(what) + " holds " + NameChar(c) +
                          ", which code page 932 (Shift_JIS) cannot hold");
          break;
        }
      }
      return "\r\n";
    }
    for (char32_t c : text) {
      if (c < 0x80) continue;
      auto back = DecodeCp932(*EncodeCp932(std::u32string_view(&c, 1)));
      if (back && back->size() == 1 && (*back)[0] < 0x80) {
        Error(line, std::string(what) + " holds " + NameChar(c) + ", which the game would read as " +
                        NameChar((*back)[0]));
        break;
      }
    }
    return *bytes + "\r\n";
  }

  BuildResult result_;
  Directive first_, title_;
  bool sawQuestionLine_ = false;
  int lastLine_ = 1;
};

}  // namespace

BuildResult BuildBank(std::string_view source) { return Builder().Run(source); }

}  // namespace tavrin::bank
