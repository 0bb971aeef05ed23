#include "device/dialog/line_wrap.h"

namespace tavrin {

namespace {

constexpr char32_t kEllipsis = U'\u2026';

bool HasInk(std::u32string_view text) { return text.find_first_not_of(U' ') != std::u32string_view::npos; }

std::u32string_view TrimmedRight(std::u32string_view text) {
  const std::size_t end = text.find_last_not_of(U' ');
  return end == std::u32string_view::npos ? std::u32string_view{} : text.substr(0, end + 1);
}

// One paragraph, greedily: each character goes on the current line unless it
// would overflow it, and then the line ends at its last break opportunity, or
// is cut right there when it has none.
void WrapParagraph(std::u32string_view paragraph, int width, const AdvanceOf& advance,
                   std::vector<std::u32string>& lines) {
  std::u32string line;
  std::size_t breakAt = 0;  // where the line may end; 0: nowhere yet
  // Ends the line at `end`; what follows, less its leading spaces, begins the
  // next. Nothing after `end` can break: it was the last opportunity.
  auto endLine = [&](std::size_t end) {
    lines.emplace_back(TrimmedRight(std::u32string_view(line).substr(0, end)));
    const std::size_t next = line.find_first_not_of(U' ', end);
    line.erase(0, next == std::u32string::npos ? line.size() : next);
    breakAt = 0;
  };
  for (char32_t c : paragraph) {
    if (c == U'\t') c = U' ';
    if (c < U' ' || c == U'\x7F') continue;
    if (c == U' ') {
      // Spaces may hang past the edge: a break there swallows them.
      line += c;
      breakAt = line.size();
      continue;
    }
    const bool anywhere = BreaksAnywhere(c);
    if (anywhere && !line.empty()) breakAt = line.size();
    const int extra = advance(c);
    while (!line.empty() && TextWidth(line, advance) + extra > width) {
      if (!HasInk(line)) {
        line.clear();  // an indent wider than the line
        breakAt = 0;
      } else if (breakAt > 0 && HasInk(std::u32string_view(line).substr(0, breakAt))) {
        endLine(breakAt);
      } else {
        endLine(line.size());  // a word too long for a line: cut
      }
    }
    line += c;
    if (anywhere) breakAt = line.size();
  }
  lines.emplace_back(TrimmedRight(line));
}

}  // namespace

int TextWidth(std::u32string_view text, const AdvanceOf& advance) {
  int width = 0;
  for (char32_t c : text) width += advance(c);
  return width;
}

bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||    // CJK radicals and punctuation, kana, kanji
         (c >= 0xAC00 && c <= 0xD7AF) ||    // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width and half-width forms
         (c >= 0x20000 && c <= 0x3FFFF);    // the supplementary ideographs
}

std::vector<std::u32string> WrapText(std::u32string_view text, int width, const AdvanceOf& advance) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(U'\n', start);
    std::u32string_view paragraph = text.substr(start, end == std::u32string_view::npos ? text.npos : end - start);
    WrapParagraph(paragraph, width, advance, lines);  // a "\r" before the "\n" is a control character
    if (end == std::u32string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::u32string CutToWidth(std::u32string_view text, int width, const AdvanceOf& advance) {
  if (TextWidth(text, advance) <= width) return std::u32string(text);
  const int room = width - advance(kEllipsis);
  std::u32string cut;
  int used = 0;
  for (char32_t c : text) {
    const int w = advance(c);
    if (used + w > room) break;
    cut += c;
    used += w;
  }
  cut.erase(TrimmedRight(cut).size());
  return cut + kEllipsis;
}

}  // namespace tavrin
