#pragma once
// Where everything of a message box lies: its size from the text, the
// message wrapped to its width, the warning sign and the OK button. Pure
// arithmetic on character advances, so it is tested without a display.

#include <string>
#include <string_view>
#include <vector>

#include "device/dialog/line_wrap.h"

namespace tavrin {

// The box's text is the game's font at this size: 16 pixels a line, a
// full-width character 16 pixels wide and a half-width one 8.
inline constexpr int kMessageBoxFontPoints = 12;
inline constexpr int kMessageBoxTextHeight = 16;
// The widest a box grows, and the longest a message line may be.
inline constexpr int kMessageBoxMaxWidth = 600;
inline constexpr int kMessageBoxMaxHeight = 480;
inline constexpr int kMessageBoxMaxTextWidth = 400;

// The rectangle [left, right) x [top, bottom).
struct BoxArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool empty() const { return left >= right || top >= bottom; }
  friend bool operator==(const BoxArea&, const BoxArea&) = default;
};

// A line of text with the top-left corner of its first character's cell.
struct PlacedLine {
  int x = 0, y = 0;
  std::u32string text;
  friend bool operator==(const PlacedLine&, const PlacedLine&) = default;
};

struct MessageBoxLayout {
  int width = 0, height = 0;  // the window's inside
  // The caption drawn along the top, where no window manager draws one;
  // empty area and no text otherwise.
  BoxArea captionBar;
  PlacedLine caption;
  BoxArea sign;  // the warning sign's square
  std::vector<PlacedLine> message;
  BoxArea button;
  PlacedLine buttonLabel;
};

// Lays out a box for the caption and message. `drawCaption`: the box draws
// its own caption bar (a window manager's title bar shows it otherwise). A
// caption too wide for the widest box is cut with an ellipsis; a message of
// more lines than the tallest box holds ends in a line of an ellipsis.
MessageBoxLayout LayOutMessageBox(std::u32string_view caption, std::u32string_view message, bool drawCaption,
                                  const AdvanceOf& advance);

}  // namespace tavrin
