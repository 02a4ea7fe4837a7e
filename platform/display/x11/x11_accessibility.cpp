// What the accessibility bridge asks of the X11 backend: the accessibility
// bus the desktop announces on the root window, and where a window really
// is on the screen (the window manager may have placed it).
#include "x11_display.h"

#include <X11/Xatom.h>

namespace display::x11 {

std::string X11Display::accessibility_bus() {
    const Atom property = XInternAtom(dpy_, "AT_SPI_BUS", True);
    if (property == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string address;
    if (XGetWindowProperty(dpy_, root_, property, 0, 1024, False, XA_STRING, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_STRING && format == 8 && data)
        address.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return address;
}

bool X11Display::placement(SurfaceId surface, Point* origin, int* scale) {
    Surface* s = Find(surface);
    if (!s) return false;
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(dpy_, s->window, root_, 0, 0, &x, &y, &child)) return false;
    *origin = {x, y};
    *scale = scale_;
    return true;
}

}  // namespace display::x11
