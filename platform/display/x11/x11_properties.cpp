// Reads 32-bit window properties.
#include "x11_properties.h"

#include <X11/Xatom.h>

namespace display::x11 {

std::vector<unsigned long> ReadLongs(Display* dpy, Window window, Atom property, Atom type) {
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(dpy, window, property, 0, 1L << 20, False, type, &actual_type, &format, &count,
                           &remaining, &data) == Success &&
        actual_type == type && format == 32 && data) {
        // Xlib hands 32-bit items to the client as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
}

}  // namespace display::x11
