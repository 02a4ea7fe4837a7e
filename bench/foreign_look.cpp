// What one look for another program's window costs on an X server ($DISPLAY)
// whose other client has made many windows: for each tree it prints the
// windows made and the median time of ForeignWindowExists (the x11
// backend's look, which finds nothing here, so it walks all it may).
//   foreign_look [COUNT...]   (default 100 1000 10000 100000)
// Each COUNT is made twice: as top-level windows (children of the root)
// and as frames of ten windows each, each holding one unmanaged window.
#include "x11_foreign_windows.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double MedianMicroseconds(Display* dpy, Atom wm_state, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const bool found = display::x11::ForeignWindowExists(dpy, DefaultRootWindow(dpy), wm_state, "KORVA",
                                                             [](Window) { return false; });
        const auto end = std::chrono::steady_clock::now();
        if (found) std::fprintf(stderr, "found a KORVA window\n");
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Makes `count` windows on `maker`: flat under the root, or as frames of ten.
std::vector<Window> Make(Display* maker, int count, bool framed) {
    std::vector<Window> made;
    const Window root = DefaultRootWindow(maker);
    Window frame = None;
    for (int i = 0; i < count; ++i) {
        Window parent = root;
        if (framed) {
            if (i % 10 == 0) {
                frame = XCreateSimpleWindow(maker, root, 0, 0, 10, 10, 0, 0, 0);
                made.push_back(frame);
                continue;
            }
            parent = frame;
        }
        made.push_back(XCreateSimpleWindow(maker, parent, 0, 0, 10, 10, 0, 0, 0));
    }
    XSync(maker, False);
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {100, 1000, 10000, 100000};
    Display* dpy = XOpenDisplay(nullptr);
    Display* maker = XOpenDisplay(nullptr);
    if (!dpy || !maker) {
        std::fprintf(stderr, "foreign_look: cannot open display\n");
        return 1;
    }
    const Atom wm_state = XInternAtom(dpy, "WM_STATE", False);
    std::printf("bound: %zu windows, %d levels\n", display::x11::kMostWindows, display::x11::kFrameDepth);
    std::printf("%-8s %-10s %14s\n", "windows", "shape", "median look");
    for (int count : counts) {
        for (bool framed : {false, true}) {
            const std::vector<Window> made = Make(maker, count, framed);
            std::printf("%-8d %-10s %11.0f us\n", count, framed ? "framed" : "top-level",
                        MedianMicroseconds(dpy, wm_state, 9));
            for (auto w = made.rbegin(); w != made.rend(); ++w) XDestroyWindow(maker, *w);
            XSync(maker, False);
        }
    }
    XCloseDisplay(maker);
    XCloseDisplay(dpy);
}
