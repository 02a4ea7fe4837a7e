// Another program's top-level window of class "KORVA" (WM_CLASS "korva",
// "KORVA"), shown until the program is killed; prints "ready" once mapped.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 1;
    const Window window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 200, 100, 0, 0, 0);
    XClassHint hint{const_cast<char*>("korva"), const_cast<char*>("KORVA")};
    XSetClassHint(dpy, window, &hint);
    XStoreName(dpy, window, "KORVA 2.0");
    XMapWindow(dpy, window);
    XSync(dpy, False);
    std::printf("ready\n");
    std::fflush(stdout);
    XEvent event;
    for (;;) XNextEvent(dpy, &event);
}
