// The monitors of the screen, asked of the RandR extension with one
// request of its protocol (RRGetMonitors) straight through libX11, so that
// placing a window needs no library beyond it.
#ifndef DISPLAY_X11_MONITORS_H
#define DISPLAY_X11_MONITORS_H

#include "backend.h"

#include <X11/Xlib.h>

#include <optional>

namespace display::x11 {

// The primary monitor's rectangle (the first monitor's when none is
// primary), in root window pixels; nothing when the server has no RandR
// 1.5 or lists no monitor.
std::optional<Rect> PrimaryMonitor(Display* dpy, Window root);

}  // namespace display::x11

#endif
