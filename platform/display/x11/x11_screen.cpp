// DPI, scale and work area of the X screen.
#include "x11_screen.h"

#include "rect_math.h"
#include "x11_monitors.h"
#include "x11_properties.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdlib>

namespace display::x11 {
namespace {

// A DPI outside this range is a mistake or a hostile value (any client may
// set Xft.dpi): it is ignored as if unset.
constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 480;
// The largest factor windows are shown by.
constexpr int kMaxScale = 4;

bool Plausible(double dpi) { return dpi >= kMinDpi && dpi <= kMaxDpi; }

// Rounds half away from zero, as lround does, without needing libm (the
// launcher links no maths library); values beyond int's range give 0.
int RoundToInt(double v) {
    if (!(v > -2e9 && v < 2e9)) return 0;
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

int XftDpi(Display* dpy) {
    const char* resources = XResourceManagerString(dpy);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db) return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const double given = std::strtod(value.addr, nullptr);
        if (Plausible(given)) dpi = RoundToInt(given);
    }
    XrmDestroyDatabase(db);
    return dpi;
}

}  // namespace

int ScreenDpi(Display* dpy, int screen) {
    if (int dpi = XftDpi(dpy); dpi > 0) return dpi;
    const int mm = DisplayWidthMM(dpy, screen);
    if (mm <= 0) return 96;
    const double physical = DisplayWidth(dpy, screen) * 25.4 / mm;
    return Plausible(physical) ? RoundToInt(physical) : 96;
}

int ScaleForDpi(int dpi) {
    if (dpi < 144) return 1;
    return std::min(RoundToInt(dpi / 96.0), kMaxScale);
}

bool WindowManagerRuns(Display* dpy, Window root, const Atoms& atoms) {
    auto check = ReadLongs(dpy, root, atoms.net_supporting_wm_check, XA_WINDOW);
    if (check.empty()) return false;
    // A stale property of a window manager that has gone names a dead window.
    auto self = ReadLongs(dpy, check[0], atoms.net_supporting_wm_check, XA_WINDOW);
    return !self.empty() && self[0] == check[0];
}

Rect WorkArea(Display* dpy, int screen, const Atoms& atoms) {
    const Window root = RootWindow(dpy, screen);
    const Rect whole{0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
    const Rect monitor = PrimaryMonitor(dpy, root).value_or(whole);
    Rect area = whole;
    if (WindowManagerRuns(dpy, root, atoms)) {
        auto areas = ReadLongs(dpy, root, atoms.net_workarea, XA_CARDINAL);
        auto desktop = ReadLongs(dpy, root, atoms.net_current_desktop, XA_CARDINAL);
        const std::size_t index = desktop.empty() ? 0 : desktop[0];
        if (areas.size() >= (index + 1) * 4) {
            const auto at = [&](std::size_t i) { return static_cast<int>(static_cast<long>(areas[index * 4 + i])); };
            area = {at(0), at(1), at(0) + at(2), at(1) + at(3)};
        }
    }
    const Rect inside = Intersect(area, monitor);
    return Empty(inside) ? monitor : inside;
}

}  // namespace display::x11
