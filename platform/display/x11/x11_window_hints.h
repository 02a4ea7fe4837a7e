// What a surface's X window tells the window manager: class, title, icons,
// size and position hints, decorations, type, state and protocols.
#ifndef DISPLAY_X11_WINDOW_HINTS_H
#define DISPLAY_X11_WINDOW_HINTS_H

#include "backend.h"
#include "x11_atoms.h"

#include <X11/Xlib.h>

#include <string>

namespace display::x11 {

// Sets everything of `desc` on a new, unmapped window; `owner` is the X
// window of desc.owner (None for none), `device` the bounds in device pixels.
void SetSurfaceHints(Display* dpy, Window window, const Atoms& atoms, const SurfaceDesc& desc, Window owner,
                     Rect device);

// A fixed size at a requested position: USPosition | PPosition, min = max.
void SetSizeHints(Display* dpy, Window window, Rect device);

// WM_NAME and _NET_WM_NAME.
void SetTitle(Display* dpy, Window window, const Atoms& atoms, const std::string& utf8);

// _NET_WM_ICON with the non-empty ones of both images.
void SetIcons(Display* dpy, Window window, const Atoms& atoms, ImageView big, ImageView small);

}  // namespace display::x11

#endif
