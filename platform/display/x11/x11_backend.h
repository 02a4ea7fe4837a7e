// Opens the X11 display backend: real windows on the X server that $DISPLAY
// names. No X type crosses this header.
//
// Feature checklist:
// - [x] screen geometry: the primary monitor (RandR) less the desktop's
//       struts (_NET_WORKAREA), DPI from Xft.dpi or the screen's size
// - [x] surfaces as top-level windows; undecorated ones by Motif hints
// - [x] presenting frames: the core paints into the image sent (client
//       memory for the first frame, MIT-SHM after it where the server has
//       it), exposures repainted from it
// - [x] scaling by an integer factor on high-DPI screens (input scaled back)
// - [x] cursors: the program's own (Xcursor where loaded, else a two-colour
//       core cursor) and the theme's arrow
// - [x] icons (_NET_WM_ICON), titles (WM_NAME, _NET_WM_NAME), taskbar entry
// - [x] input: pointer, buttons, keys (detectable auto-repeat), close
//       requests (WM_DELETE_WINDOW), activation, minimising (WM_STATE)
// - [~] placing windows: asked for; a window manager may place elsewhere
// - [x] other programs' windows, by WM_CLASS class
// - [~] title bars: drawn by the window manager where there is one
// - [x] the lost display: one line on stderr, status 1
#ifndef DISPLAY_X11_BACKEND_H
#define DISPLAY_X11_BACKEND_H

#include "backend.h"

#include <memory>
#include <string>

namespace display {

// Connects to the X server of $DISPLAY. On failure returns null and sets
// `*error` to one line saying why (e.g. "cannot open display \":7\"";
// with DISPLAY unset where WAYLAND_DISPLAY is set, that the Wayland
// desktop's X support, Xwayland, is missing).
// The backend owns the connection: once open, losing it ends the process
// with one line on stderr and status 1; the connection's descriptor is
// close-on-exec, so started programs do not inherit it.
std::unique_ptr<Backend> OpenX11Backend(std::string* error);

}  // namespace display

#endif
