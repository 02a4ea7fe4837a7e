// The protocol error recorder and the lost-connection handler.
#include "x11_errors.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>

namespace display::x11 {
namespace {

int g_error_code = 0;
// The first request the live trap watches; errors of earlier requests,
// which may arrive while it waits, are not its own.
unsigned long g_first_serial = 0;

int RecordError(Display*, XErrorEvent* event) {
    if (event->serial >= g_first_serial) g_error_code = event->error_code;
    return 0;
}

[[noreturn]] int ConnectionLost(Display*) {
    // Nothing may touch the connection any more, and static destructors of
    // the layer could: leave at once after flushing what was written.
    std::fprintf(stderr, "%s: lost the connection to the X display\n", program_invocation_short_name);
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

void InstallErrorHandlers() {
    XSetErrorHandler(RecordError);
    XSetIOErrorHandler(ConnectionLost);
}

ErrorTrap::ErrorTrap(Display* dpy) : dpy_(dpy) {
    g_first_serial = NextRequest(dpy_);
    g_error_code = 0;
}

bool ErrorTrap::Failed() {
    // Errors come before any later reply: once the last request sent has
    // been answered (a reply read), every error of the trap's is in.
    if (LastKnownRequestProcessed(dpy_) + 1 != NextRequest(dpy_)) XSync(dpy_, False);
    return g_error_code != 0;
}

}  // namespace display::x11
