#pragma once
// Where the game puts its lines and how large it draws its title, worked out
// as the game always has: in double precision, in the order written, rounded
// half to even (state/rounding.h). The screens, the game flow and
// tavrin-bank all lay text out through these.

namespace tavrin {

// The size of the question text and the romaji line, and of the review list.
inline constexpr int kLineFontSize = 12;
// The size of the genre line.
inline constexpr int kGenreFontSize = 30;

// x of a question text of `chars` characters: (640 - F x chars x 1.3) / 2 - 8.
int QuestionXOf(int chars, int fontSize = kLineFontSize);
// x of a romaji line of `chars` characters, laid out at half the character
// width of the question text: (640 - F x chars / 2 x 1.3) / 2 - 8.
int RomajiXOf(int chars, int fontSize = kLineFontSize);
// x of a genre line at size 30: (640 - chars x 30 x 1.3) / 2.
int GenreXOf(int chars);
// x of a question in the result's review list, at size 12:
// (640 - 12 x chars x 1.3) / 2 - 9.
int ReviewXOf(int chars);
// The title's font size: 640 / (TitleLen x 1.3) + 0.5, rounded down.
// Kept on purpose [title-length]: TitleLen counts the title's characters and
// its line end. GameFailure for 0, a bank without a title line, where the
// game divided by zero.
int TitleFontSizeOf(int titleLen);
// x of the title drawn at `size`: (640 - (size x TitleLen) x 1.1) / 2.
int TitleXOf(int titleLen, int size);

}  // namespace tavrin
