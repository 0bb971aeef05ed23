#pragma once
// The SDL2 backend: the real window, display, effects, music, clock and keys.
// This header is SDL-free so the programs can choose it without seeing SDL.

#include <memory>

#include "device/device.h"

namespace tavrin {

struct SdlOptions {
  bool startWindowed = false;  // the display switch gives a window, not full screen
};

std::unique_ptr<Device> MakeSdlDevice(const SdlOptions& options = {});

}  // namespace tavrin
