// Another program's top-level window of class "KORVA" (WM_CLASS "korva",
// "KORVA"), kept until the program is killed, in the state its argument
// names: mapped (the default), iconic (mapped asking to start minimised),
// unmapped (mapped, then unmapped again), override-redirect (mapped past
// the window manager) or withdrawn (never mapped). Prints "ready" once the
// window is in that state as far as this program can tell.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

namespace {

void WaitFor(Display* dpy, Window window, int type) {
    XEvent event;
    do { XWindowEvent(dpy, window, StructureNotifyMask, &event); } while (event.type != type);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string state = argc > 1 ? argv[1] : "mapped";
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 1;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = state == "override-redirect";
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 200, 100, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XClassHint hint{const_cast<char*>("korva"), const_cast<char*>("KORVA")};
    XSetClassHint(dpy, window, &hint);
    XStoreName(dpy, window, "KORVA 2.0");
    if (state == "iconic") {
        XWMHints hints{};
        hints.flags = StateHint;
        hints.initial_state = IconicState;
        XSetWMHints(dpy, window, &hints);
    }
    if (state != "withdrawn") XMapWindow(dpy, window);
    if (state == "mapped" || state == "override-redirect") WaitFor(dpy, window, MapNotify);
    if (state == "unmapped") {
        WaitFor(dpy, window, MapNotify);
        XUnmapWindow(dpy, window);
        WaitFor(dpy, window, UnmapNotify);
    }
    XSync(dpy, False);
    std::printf("ready\n");
    std::fflush(stdout);
    XEvent event;
    for (;;) XNextEvent(dpy, &event);
}
