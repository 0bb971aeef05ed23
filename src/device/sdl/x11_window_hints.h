#pragma once
// What SDL has no flag for, said to the X window manager through Xlib. Off
// X11 these do nothing.

#include <SDL.h>

namespace tavrin {

// Marks a window not yet shown as a modal dialog (_NET_WM_WINDOW_TYPE_DIALOG,
// _NET_WM_STATE_MODAL), so a window manager keeps it above the window it is
// transient for and decorates it as a dialog.
void MarkModalDialog(SDL_Window* window);

// Whether a window manager runs on the window's display, one that follows
// the desktop conventions and so names itself on the root window. Off X11
// the compositor does a window manager's work: true.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace tavrin
