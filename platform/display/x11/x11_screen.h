// The screen's geometry as the server and the desktop report it, in device
// pixels: DPI and the integer scale for high-DPI screens, the work area.
#ifndef DISPLAY_X11_SCREEN_H
#define DISPLAY_X11_SCREEN_H

#include "backend.h"
#include "x11_atoms.h"
#include "x11_reply_run.h"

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

// Whether a window manager runs (as WindowManagerRuns tells) and the work
// area of the current desktop (_NET_WORKAREA where a manager runs, else the
// whole screen) within the primary monitor (RandR's, asked with its major
// opcode `randr_opcode`, clipped to the screen; the whole screen where that
// is 0 or the monitor lies wholly off the screen).
struct Desktop {
    bool manager_runs = false;
    Rect work_area;
};

// The questions go out, back to back, when the object is made, and are
// answered by Answer(), once: the replies that have come meanwhile are
// taken as they are (the program may do other work while the server
// answers), one round trip waits for the rest, and a second asks the
// manager's window where the root names one. Nothing may be sent on the
// connection between making the object and the first request it sends.
class DesktopQuestion {
public:
    DesktopQuestion(Display* dpy, int screen, const Atoms& atoms, int randr_opcode);
    Desktop Answer();

private:
    Display* dpy_;
    int screen_;
    Atom check_atom_;
    bool randr_;
    ReplyRun run_;
    std::size_t check_, areas_, current_, monitors_;
};

}  // namespace display::x11

#endif
