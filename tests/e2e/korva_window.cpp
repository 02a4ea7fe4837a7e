// Another program's top-level window of class "KORVA" (WM_CLASS "korva",
// "KORVA"), kept until the program is killed, in the state its argument
// names: mapped (the default), iconic (mapped asking to start minimised),
// unmapped (mapped, then unmapped again), override-redirect (mapped past
// the window manager) or withdrawn (never mapped); long-instance (mapped,
// with an instance name of 300 letters), nested (a client, with the
// WM_STATE a manager gives it, inside three nested frame-like windows
// past the manager), under-many (withdrawn, below 9,000 other top-level
// windows made after it). Or, as child, no top-level window of that class
// but a mapped window of class "Viewer" holding a child window of class
// KORVA. Prints "ready" once the windows are in that state as far as this
// program can tell.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

namespace {

void WaitFor(Display* dpy, Window window, int type) {
    XEvent event;
    do { XWindowEvent(dpy, window, StructureNotifyMask, &event); } while (event.type != type);
}

Window Make(Display* dpy, Window parent, bool override_redirect) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = override_redirect;
    attributes.event_mask = StructureNotifyMask;
    return XCreateWindow(dpy, parent, 0, 0, 200, 100, 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWOverrideRedirect | CWEventMask, &attributes);
}

void SetClass(Display* dpy, Window window, const std::string& instance, const char* cls) {
    XClassHint hint{const_cast<char*>(instance.c_str()), const_cast<char*>(cls)};
    XSetClassHint(dpy, window, &hint);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string state = argc > 1 ? argv[1] : "mapped";
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 1;
    const Window root = DefaultRootWindow(dpy);
    if (state == "child") {
        const Window viewer = Make(dpy, root, false);
        SetClass(dpy, viewer, "viewer", "Viewer");
        const Window child = Make(dpy, viewer, false);
        SetClass(dpy, child, "korva", "KORVA");
        XMapWindow(dpy, child);
        XMapWindow(dpy, viewer);
        WaitFor(dpy, viewer, MapNotify);
        XSync(dpy, False);
        std::printf("ready\n");
        std::fflush(stdout);
        XEvent event;
        for (;;) XNextEvent(dpy, &event);
    }
    Window parent = root;
    if (state == "nested")
        for (int i = 0; i < 3; ++i) {
            parent = Make(dpy, parent, parent == root);
            XMapWindow(dpy, parent);
        }
    const Window window = Make(dpy, parent, state == "override-redirect");
    SetClass(dpy, window, state == "long-instance" ? std::string(300, 'k') : std::string("korva"), "KORVA");
    if (state == "nested") {
        // What a window manager puts on a client it frames: NormalState.
        const Atom wm_state = XInternAtom(dpy, "WM_STATE", False);
        const long value[2] = {NormalState, None};
        XChangeProperty(dpy, window, wm_state, wm_state, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), 2);
    }
    if (state == "under-many")
        for (int i = 0; i < 9000; ++i) XCreateSimpleWindow(dpy, root, 0, 0, 10, 10, 0, 0, 0);
    XStoreName(dpy, window, "KORVA 2.0");
    if (state == "iconic") {
        XWMHints hints{};
        hints.flags = StateHint;
        hints.initial_state = IconicState;
        XSetWMHints(dpy, window, &hints);
    }
    if (state != "withdrawn" && state != "under-many") XMapWindow(dpy, window);
    if (state == "mapped" || state == "override-redirect" || state == "nested" || state == "long-instance")
        WaitFor(dpy, window, MapNotify);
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
