#pragma once
// What the game asks of the X window manager and tells it, through Xlib:
// whether one runs, whether it makes windows full screen, and the dialog
// type SDL has no flag for. Off X11 the compositor does a window manager's
// work.

#include <SDL.h>

namespace tavrin {

// Whether a window manager runs on the window's display, one that follows
// the desktop conventions and so names itself on the root window. True off
// X11.
bool WindowManagerRunning(SDL_Window* window);

// Whether the window manager makes a window full screen on request
// (_NET_WM_STATE_FULLSCREEN among what it supports); false under a bare X
// server, true off X11.
bool WindowManagerDoesFullScreen(SDL_Window* window);

// Marks a window not yet shown as a modal dialog (_NET_WM_WINDOW_TYPE_DIALOG,
// _NET_WM_STATE_MODAL), so a window manager keeps it above the window it is
// transient for and decorates it as a dialog. Does nothing off X11.
void MarkModalDialog(SDL_Window* window);

}  // namespace tavrin
