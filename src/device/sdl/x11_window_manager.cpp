// What the desktop's window manager does for a full-screen window, asked of
// the X server: a bare X server (no window manager) honours no full-screen
// request, so the game covers the desktop by its own geometry there.

#include "device/sdl/sdl_backend.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace tavrin {

namespace {

// The window manager's supported atoms (_NET_SUPPORTED), if one runs: an
// EWMH window manager names its check window on the root.
bool SupportsAtom(Display* display, Atom wanted) {
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) !=
          Success ||
      count == 0) {
    if (data) XFree(data);
    return false;
  }
  XFree(data);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                         &data) != Success ||
      !data) {
    return false;
  }
  bool found = false;
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  XFree(data);
  return found;
}

}  // namespace

bool WindowManagerDoesFullScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
  if (info.subsystem != SDL_SYSWM_X11) return true;  // Wayland and others: the compositor does
  Display* display = info.info.x11.display;
  return SupportsAtom(display, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

}  // namespace tavrin
