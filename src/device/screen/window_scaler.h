#pragma once
// The screen shown in a window of any size: as large as fits at 4:3, centred
// between black bars, scaled nearest-neighbour as the 640 x 480 mode filled
// the monitor; only the rows that changed are scaled again.

#include <vector>

#include "device/screen/canvas.h"

namespace tavrin {

// Where the screen lies in a window: as large as fits at 4:3, centred. The
// one placement of the screen: the scaler draws it there, the GPU renderer
// copies it there, and the input method's box is put by it.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  // The first window column that shows screen column `screenX`, and the
  // first window row that shows screen row `screenY`, as the scaler draws
  // them; 640 and 480 give the column and row past the screen.
  int WindowColumn(int screenX) const;
  int WindowRow(int screenY) const;
};
Placement PlaceScreen(int windowWidth, int windowHeight);

// A rectangle of the window, in window pixels.
struct WindowBox {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const WindowBox&, const WindowBox&) = default;
};
// The window pixels that show the box [x1, x2) x [y1, y2) of the screen, in
// a window of the given size.
WindowBox ScreenBoxInWindow(int x1, int y1, int x2, int y2, int windowWidth, int windowHeight);

// Scales screen rows into a window-sized buffer of 32-bit pixels, nearest
// neighbour, the way the 640 x 480 mode filled the monitor.
class WindowScaler {
 public:
  // For a window of this size; clears nothing.
  void Fit(int windowWidth, int windowHeight);
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  const Placement& Where() const { return place_; }
  // Blackens the window outside the screen.
  void ClearBars(Pixel* window, int pitchPixels) const;
  // Writes the window rows that show screen rows `rows`, returns them.
  RowSpan Scale(const Canvas& canvas, RowSpan rows, Pixel* window, int pitchPixels) const;

 private:
  int windowWidth_ = 0, windowHeight_ = 0;
  Placement place_;
  std::vector<int> sourceColumn_;  // for each column of the placement
};

}  // namespace tavrin
