// Reading window properties of 32-bit format (CARDINAL, WINDOW, ATOM lists).
#ifndef DISPLAY_X11_PROPERTIES_H
#define DISPLAY_X11_PROPERTIES_H

#include <X11/Xlib.h>

#include <vector>

namespace display::x11 {

// The values of a 32-bit property of `type`; empty when the window has no
// such property or is gone.
std::vector<unsigned long> ReadLongs(Display* dpy, Window window, Atom property, Atom type);

}  // namespace display::x11

#endif
