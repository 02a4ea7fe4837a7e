// DPI, scale and work area of the X screen.
#include "x11_screen.h"

#include "rect_math.h"
#include "x11_monitors.h"
#include "x11_properties.h"
#include "x11_resource_string.h"

#include <X11/Xatom.h>

#include <algorithm>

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

// Desktops a work area list may hold; a longer list is read this far.
constexpr std::size_t kMostDesktops = 1024;

int XftDpi(Display* dpy) {
    // The string Xlib read from the root window when the connection opened.
    const char* resources = XResourceManagerString(dpy);
    if (!resources) return 0;
    const std::optional<double> given = XftDpiOf(resources);
    return given && Plausible(*given) ? RoundToInt(*given) : 0;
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

int FittingScale(int wanted, int width, int height, Rect area) {
    int scale = wanted;
    while (scale > 1 && (static_cast<long long>(width) * scale > area.right - area.left ||
                         static_cast<long long>(height) * scale > area.bottom - area.top)) {
        --scale;
    }
    return std::max(scale, 1);
}

namespace {

// A stale property of a window manager that has gone names a dead window:
// the manager runs when the window the root names (`named`, the root's
// property as read) names itself too. One round trip where it names one.
bool CheckWindowNamesItself(Display* dpy, Atom check, const std::vector<std::uint32_t>& named) {
    if (named.empty()) return false;
    ReplyRun run(dpy, 64);
    const std::size_t self = run.GetProperty(named[0], check, XA_WINDOW, 1);
    const auto itself = Card32Reply(run.Finish()[self], XA_WINDOW, 1);
    return !itself.empty() && itself[0] == named[0];
}

}  // namespace

bool WindowManagerRuns(Display* dpy, Window root, const Atoms& atoms) {
    return CheckWindowNamesItself(dpy, atoms.net_supporting_wm_check,
                                  ReadCard32(dpy, root, atoms.net_supporting_wm_check, XA_WINDOW, 1));
}

// Room for a reply: a monitors list of over two thousand monitors, a work
// area list of kMostDesktops desktops.
constexpr std::size_t kMostDesktopReplyBytes = (std::max)(std::size_t{64 * 1024}, 32 + kMostDesktops * 16);

DesktopQuestion::DesktopQuestion(Display* dpy, int screen, const Atoms& atoms, int randr_opcode)
    : dpy_(dpy),
      screen_(screen),
      check_atom_(atoms.net_supporting_wm_check),
      randr_(randr_opcode != 0),
      run_(dpy, kMostDesktopReplyBytes) {
    const Window root = RootWindow(dpy, screen);
    check_ = run_.GetProperty(root, atoms.net_supporting_wm_check, XA_WINDOW, 1);
    areas_ = run_.GetProperty(root, atoms.net_workarea, XA_CARDINAL, kMostDesktops * 4);
    current_ = run_.GetProperty(root, atoms.net_current_desktop, XA_CARDINAL, 1);
    monitors_ = randr_ ? AskMonitors(run_, dpy, randr_opcode, root) : 0;
}

Desktop DesktopQuestion::Answer() {
    const std::vector<ReplyBytes> replies = run_.Finish();
    Desktop desktop;
    desktop.manager_runs = CheckWindowNamesItself(dpy_, check_atom_, Card32Reply(replies[check_], XA_WINDOW, 1));
    const Rect whole{0, 0, DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)};
    // The primary monitor is any client's to set: only its part on the
    // screen counts, and one wholly off the screen none.
    Rect monitor = whole;
    if (const std::optional<Rect> primary = randr_ ? PrimaryMonitorReply(replies[monitors_]) : std::nullopt) {
        const Rect on_screen = Intersect(*primary, whole);
        if (!Empty(on_screen)) monitor = on_screen;
    }
    Rect area = whole;
    if (desktop.manager_runs) {
        area = WorkAreaOf(Card32Reply(replies[areas_], XA_CARDINAL, kMostDesktops * 4),
                          Card32Reply(replies[current_], XA_CARDINAL, 1))
                   .value_or(whole);
    }
    const Rect inside = Intersect(area, monitor);
    desktop.work_area = Empty(inside) ? monitor : inside;
    return desktop;
}

}  // namespace display::x11
