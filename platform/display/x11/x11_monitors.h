// The monitors of the screen, asked of the RandR extension with one
// request of its protocol (RRGetMonitors) straight through libX11, so that
// placing a window needs no library beyond it.
#ifndef DISPLAY_X11_MONITORS_H
#define DISPLAY_X11_MONITORS_H

#include "backend.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace display::x11 {

// The primary monitor's rectangle (the first monitor's when none is
// primary), in root window pixels; nothing when the server has no RandR
// 1.5 or lists no monitor.
std::optional<Rect> PrimaryMonitor(Display* dpy, Window root);

// The same from the monitor records of a reply that announces `count`
// monitors, `size` bytes at `records` (in this client's byte order, as the
// server sends them); records that run past the end are not read.
std::optional<Rect> PrimaryMonitorOf(std::uint32_t count, const unsigned char* records, std::size_t size);

}  // namespace display::x11

#endif
