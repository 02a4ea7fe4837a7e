// The start-up benchmark's yardstick: the least a plain Xlib program does to
// show the launcher's 480 by 360 picture (embedded, decoded at start) in a
// window, repainting it on exposure, until Escape or the close request.
#include "startup_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" const unsigned char minimal_picture_begin[];
extern "C" const unsigned char minimal_picture_end[];

int main() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "xlib_minimal: cannot open display\n");
        return 1;
    }
    const bench::Picture picture = bench::DecodeBmp8(
        minimal_picture_begin, static_cast<std::size_t>(minimal_picture_end - minimal_picture_begin));
    // DecodeBmp8 returns an empty picture (width 0) for anything but an uncompressed 8-bit BMP, so
    // the program ends before creating a window.
    if (picture.width == 0) return 1;
    const int screen = DefaultScreen(dpy);
    const auto width = static_cast<unsigned>(picture.width);
    const auto height = static_cast<unsigned>(picture.height);
    Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, width, height, 0, 0, 0);
    XSelectInput(dpy, window, ExposureMask | KeyPressMask);
    Atom delete_window = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, window, &delete_window, 1);
    // XCreateImage takes this heap copy as its data and XDestroyImage frees it at the end, so it
    // must come from malloc and not from the vector; the 0x00RRGGBB values are copied unchanged,
    // so they show true colours only where the default visual lays pixels out that way.
    auto* data = static_cast<char*>(std::malloc(picture.pixels.size() * 4));
    std::memcpy(data, picture.pixels.data(), picture.pixels.size() * 4);
    XImage* image = XCreateImage(dpy, DefaultVisual(dpy, screen), static_cast<unsigned>(DefaultDepth(dpy, screen)),
                                 ZPixmap, 0, data, width, height, 32, 0);
    GC gc = XCreateGC(dpy, window, 0, nullptr);
    XMapWindow(dpy, window);
    for (;;) {
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == Expose) {
            // The window's origin is the picture's, so each Expose puts just its own rectangle at
            // the same coordinates in image and window.
            XPutImage(dpy, window, gc, image, event.xexpose.x, event.xexpose.y, event.xexpose.x, event.xexpose.y,
                      static_cast<unsigned>(event.xexpose.width), static_cast<unsigned>(event.xexpose.height));
        } else if ((event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape) ||
                   (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == delete_window)) {
            // Only an unshifted Escape keysym or the WM_DELETE_WINDOW request registered above
            // leaves the loop.
            break;
        }
    }
    XDestroyImage(image);
    XCloseDisplay(dpy);
    return 0;
}
