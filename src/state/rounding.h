#pragma once
// The game's two roundings: a position to the nearest pixel, halves to the
// even neighbour; speed and accuracy through a text of two decimals, halves
// away from zero (Rud). The game and tavrin-bank both round through these.

namespace tavrin {

// value rounded to the nearest integer, a value exactly halfway going to the
// even neighbour: 292.5 gives 292, 253.5 gives 254, -12.5 gives -12. Every
// position the game works out is rounded so. GameFailure for a value that is
// not finite or does not fit an int.
int RoundHalfEven(double value);

// Original rounded through a fixed-point text of two decimals, a half going
// away from zero: Place -2 keeps one decimal (1.25 gives 1.3), Place -3 two
// (50.125 gives 50.13). A value is halfway when its first 15 significant
// digits say so (docs/faithfulness.md).
float Rud(float original, int place);

}  // namespace tavrin
