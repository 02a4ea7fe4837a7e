// Reading window properties through the one bounded reader
// (x11_property_values.h): the server is asked for at most what the caller
// will read, and what comes back is checked before any of it is used.
#ifndef DISPLAY_X11_PROPERTIES_H
#define DISPLAY_X11_PROPERTIES_H

#include "x11_property_values.h"

#include <X11/Xlib.h>

namespace display::x11 {

// The first `most` 32-bit items of the property of `type` (CARDINAL,
// WINDOW, ATOM lists); empty when the window has no such property, it is
// of another type or format, or the window is gone.
std::vector<std::uint32_t> ReadCard32(Display* dpy, Window window, Atom property, Atom type, std::size_t most);

// The first `most` bytes of the 8-bit property of `type` (STRING); empty
// as ReadCard32.
std::string ReadBytes(Display* dpy, Window window, Atom property, Atom type, std::size_t most);

}  // namespace display::x11

#endif
