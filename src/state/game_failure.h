#pragma once
// A failure of the game itself: a value that does not fit its field, a
// position that is no pixel, a bank the game cannot ask from, a screen state
// or colour counter out of its range. Form1's general trap catches it and
// shows the general failure dialog.

#include <stdexcept>

namespace tavrin {

class GameFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tavrin
