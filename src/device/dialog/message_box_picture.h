#pragma once
// Draws a laid-out message box onto a canvas, the box's top-left corner at
// the canvas's. No SDL here: the glyphs come from whoever shapes the text.

#include <functional>
#include <string_view>
#include <vector>

#include "device/screen/canvas.h"
#include "device/dialog/message_box_layout.h"

namespace tavrin {

inline constexpr Pixel kMessageBoxBackground = PackedPixel(240, 240, 240);
inline constexpr Pixel kMessageBoxText = PackedPixel(0, 0, 0);
inline constexpr Pixel kMessageBoxFrame = PackedPixel(96, 96, 96);
inline constexpr Pixel kMessageBoxCaptionBar = PackedPixel(40, 64, 112);
inline constexpr Pixel kMessageBoxCaptionText = PackedPixel(255, 255, 255);
inline constexpr Pixel kMessageBoxButtonFace = PackedPixel(225, 225, 225);
inline constexpr Pixel kMessageBoxButtonPressed = PackedPixel(204, 228, 247);
// OK is the default button, so it is always outlined as the focused one.
inline constexpr Pixel kMessageBoxButtonOutline = PackedPixel(0, 120, 215);

// The glyphs of a text at the box's font size, each at its pen position
// counted from x, in `out` (emptied first).
using ShapeText = std::function<void(int x, std::u32string_view text, std::vector<PlacedGlyph>& out)>;

// `pressed`: the button is drawn held down (a key or the mouse on it).
void DrawMessageBox(Canvas& canvas, const MessageBoxLayout& box, bool pressed, const ShapeText& shape);

}  // namespace tavrin
