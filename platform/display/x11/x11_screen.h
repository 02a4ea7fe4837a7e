// The screen's geometry as the server and the desktop report it, in device
// pixels: DPI and the integer scale for high-DPI screens, the work area.
#ifndef DISPLAY_X11_SCREEN_H
#define DISPLAY_X11_SCREEN_H

#include "backend.h"
#include "x11_atoms.h"

#include <X11/Xlib.h>

namespace display::x11 {

// Xft.dpi from the server's resource string (x11_resource_string.h), else
// the DPI that the screen's physical width gives, else 96. Either value
// counts only within 48 to 480 DPI.
int ScreenDpi(Display* dpy, int screen);

// The factor by which windows are shown: round(dpi / 96) at 144 DPI or
// more, at most 4; else 1.
int ScaleForDpi(int dpi);

// The largest scale, at most `wanted`, at which a window of `width` by
// `height` program pixels fits inside `area` (device pixels); never below 1.
int FittingScale(int wanted, int width, int height, Rect area);

// True when a window manager announces itself (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerRuns(Display* dpy, Window root, const Atoms& atoms);

// The work area of the current desktop (_NET_WORKAREA, read only where a
// window manager runs; else the whole screen) within the primary monitor.
Rect WorkArea(Display* dpy, int screen, const Atoms& atoms, bool manager_runs);

}  // namespace display::x11

#endif
