/*
 * Builds once and returns by reference a window-system message stamped with SDL's version and an
 * unknown subsystem.
 */
#include "device/sdl/raw_message.h"

#include <SDL_syswm.h>

namespace tavrin::test {

const SDL_SysWMmsg& RawMessageOfNoWindowSystem() {
  static const SDL_SysWMmsg message = [] {
    SDL_SysWMmsg m{};
    SDL_VERSION(&m.version);
    m.subsystem = SDL_SYSWM_UNKNOWN;
    return m;
  }();
  return message;
}

}  // namespace tavrin::test
