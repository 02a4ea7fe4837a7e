// What the accessibility bridge asks of the X11 backend: the accessibility
// bus the desktop announces on the root window, and where a window really
// is on the screen (the window manager may have placed it).
#include "x11_display.h"

#include "x11_properties.h"
#include "x11_window_replies.h"

#include <X11/Xatom.h>

#include <utility>

namespace display::x11 {

std::string X11Display::accessibility_bus() {
    // The first time, the answer asked at connection (mostly in already).
    if (std::exchange(bus_read_ahead_, false)) {
        if (!asked_bus_) return {};
        std::string address = Card8Reply(asked_bus_->Finish()[asked_bus_index_], XA_STRING, kBusUnits * 4);
        asked_bus_.reset();
        return address;
    }
    const Atom property = XInternAtom(dpy_, "AT_SPI_BUS", True);
    if (property == None) return {};
    return ReadBytes(dpy_, root_, property, XA_STRING, kBusUnits * 4);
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
