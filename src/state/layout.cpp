/*
 * Centres lines on a 640-pixel-wide screen, taking each character as 1.3 times the font size wide,
 * and rounds positions half to even; the title size rounds down after adding a half.
 */
#include "state/layout.h"

#include <cmath>

#include "state/game_failure.h"
#include "state/rounding.h"

namespace tavrin {

int QuestionXOf(int chars, int fontSize) {
  return RoundHalfEven((640 - static_cast<double>(fontSize) * chars * 1.3) / 2 - 8);
}

int RomajiXOf(int chars, int fontSize) {
  return RoundHalfEven((640 - static_cast<double>(fontSize) * chars / 2 * 1.3) / 2 - 8);
}

int GenreXOf(int chars) {
  return RoundHalfEven((640 - static_cast<double>(chars) * kGenreFontSize * 1.3) / 2);
}

int ReviewXOf(int chars) {
  return RoundHalfEven((640 - static_cast<double>(kLineFontSize) * chars * 1.3) / 2 - 9);
}

int TitleFontSizeOf(int titleLen) {
  if (titleLen == 0) {
    throw GameFailure("the bank has no title line: the title's size divides by zero");
  }
  // A title length of 10 gives 640 / 13 = 49.23, plus 0.5, floored to 49.
  return static_cast<int>(std::floor(640 / (titleLen * 1.3) + 0.5));
}

int TitleXOf(int titleLen, int size) {
  return RoundHalfEven((640 - static_cast<double>(size * titleLen) * 1.1) / 2);
}

}  // namespace tavrin
