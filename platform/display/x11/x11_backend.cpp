// Opening the X11 backend: the connection, its checks and its handlers.
#include "x11_backend.h"

#include "x11_display.h"
#include "x11_errors.h"

#include <X11/Xlib.h>
#include <fcntl.h>

#include <cstdlib>

namespace display {

std::unique_ptr<Backend> OpenX11Backend(std::string* error) {
    x11::InstallErrorHandlers();
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        const char* name = XDisplayName(nullptr);
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (name && *name) {
            *error = "cannot open display \"" + std::string(name) + "\"";
        } else if (wayland && *wayland) {
            // A Wayland desktop shows X programs through Xwayland, which
            // sets DISPLAY for the session's programs where it runs.
            *error =
                "cannot open display: DISPLAY is not set on this Wayland desktop, whose X support "
                "(Xwayland) is missing or not started";
        } else {
            *error = "cannot open display (DISPLAY is not set)";
        }
        return nullptr;
    }
    const int screen = DefaultScreen(dpy);
    const Visual* visual = DefaultVisual(dpy, screen);
    // Frames are 0x00RRGGBB words; the screen must take them as they are.
    if (visual->c_class != TrueColor || DefaultDepth(dpy, screen) < 24 || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        *error = "the X screen is not a 24-bit true-colour screen";
        XCloseDisplay(dpy);
        return nullptr;
    }
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    return std::make_unique<x11::X11Display>(dpy);
}

}  // namespace display
