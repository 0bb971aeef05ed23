#include "device/sdl_device.h"

#include <SDL.h>

#include <stdexcept>

namespace tavrin {

std::unique_ptr<Device> MakeSdlDevice() { throw DeviceFailure("SDL backend not built yet"); }

}  // namespace tavrin
