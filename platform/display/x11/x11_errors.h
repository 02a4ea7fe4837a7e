// X error handling for the backend: protocol errors are recorded, never
// fatal (a foreign window may vanish while it is looked at); a lost
// connection ends the process with one line on stderr.
#ifndef DISPLAY_X11_ERRORS_H
#define DISPLAY_X11_ERRORS_H

#include <X11/Xlib.h>

namespace display::x11 {

// Installs the protocol error and I/O error handlers (once per process).
void InstallErrorHandlers();

// Catches the protocol errors of the requests made while it lives (told
// apart from earlier ones by their sequence numbers, so that starting a
// trap costs no round trip). One trap at a time.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* dpy);
    // Waits for the server to answer everything sent so far (no longer once
    // a reply to the last request has been read); true when any request
    // since construction failed.
    bool Failed();

private:
    Display* dpy_;
};

}  // namespace display::x11

#endif
