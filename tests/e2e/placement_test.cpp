// The built launcher's place and size on real desktops: centred in the work
// area to the pixel at the scale the screen's DPI and size give (lowered
// where the window would not fit), and kept on the screen under a primary
// monitor that lies off it.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "e2e_launcher.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

namespace e2e {
namespace {

void SetXftDpi(XSession& x, int dpi) {
    const std::string text = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    XChangeProperty(x.dpy(), DefaultRootWindow(x.dpy()), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(x.dpy(), False);
}

// The platform's centring along one axis: the middle of the area less half
// the window, each halving truncated.
int Centred(int from, int size, int window) { return (from + from + size) / 2 - window / 2; }

struct ScreenCase {
    const char* name;
    int width, height, dpi;
    const char* window_manager;
    int scale;  // the largest, at most what the DPI asks, at which the window fits
    // Where the window shows on a screen whose work area is the whole
    // screen (openbox); -1 where a taskbar takes a part (icewm), and the
    // place follows from the work area.
    int x, y;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class LauncherPlacement : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(LauncherPlacement, IsCentredInTheWorkAreaToThePixelAtTheScaleThatFits) {
    const ScreenCase& c = GetParam();
    XSession x({c.window_manager, 0, true, c.width, c.height});
    SetXftDpi(x, c.dpi);
    Launcher launcher(x);
    ASSERT_NE(launcher.window, None);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp"), c.scale)) << launcher.process->Errors();
    const Box g = x.Geometry(launcher.window);
    const Box area = x.WorkArea();
    EXPECT_EQ(g.width, kLauncherWidth * c.scale);
    EXPECT_EQ(g.height, kLauncherHeight * c.scale);
    if (c.x >= 0) {
        EXPECT_EQ(area.width, c.width) << "the work area is the screen";
        EXPECT_EQ(area.height, c.height);
        EXPECT_EQ(g.x, c.x);
        EXPECT_EQ(g.y, c.y);
    } else {
        EXPECT_LT(area.height, c.height) << "the taskbar takes a part";
        EXPECT_EQ(g.x, Centred(area.x, area.width, g.width));
        EXPECT_EQ(g.y, Centred(area.y, area.height, g.height));
    }
    // Input still finds the picture's pixels: the painted Install button
    // lights under the pointer.
    launcher.PointAt(382, 136, c.scale);
    EXPECT_TRUE(launcher.Shows(ResPicture("menu_install.bmp"), c.scale));
}

INSTANTIATE_TEST_SUITE_P(Screens, LauncherPlacement,
                         ::testing::Values(ScreenCase{"s1280x1024_96", 1280, 1024, 96, "openbox", 1, 399, 331},
                                           ScreenCase{"s1280x1024_192", 1280, 1024, 192, "openbox", 2, 158, 149},
                                           ScreenCase{"s1280x720_288", 1280, 720, 288, "openbox", 1, 399, 179},
                                           ScreenCase{"s1280x1024_384", 1280, 1024, 384, "openbox", 2, 158, 149},
                                           ScreenCase{"s1366x768_288", 1366, 768, 288, "openbox", 2, 201, 21},
                                           ScreenCase{"s2560x1440_384", 2560, 1440, 384, "openbox", 3, 557, 176},
                                           ScreenCase{"s1280x1024_192_taskbar", 1280, 1024, 192, "icewm", 2, -1, -1},
                                           ScreenCase{"s2560x1440_384_taskbar", 2560, 1440, 384, "icewm", 3, -1, -1}),
                         [](const auto& test) { return std::string(test.param.name); });

struct MonitorCase {
    const char* name;
    Box monitor;  // the primary monitor any client set, on a 1280 by 1024 screen
    Box want;     // where the launcher shows
};

void PrintTo(const MonitorCase& c, std::ostream* os) { *os << c.name; }

class LauncherUnderAHostileMonitor : public ::testing::TestWithParam<MonitorCase> {};

// As `xrandr --setmonitor` sets one; without a window manager the work area
// is the primary monitor's part of the screen.
TEST_P(LauncherUnderAHostileMonitor, ShowsWhollyOnTheScreen) {
    XSession x({""});
    int event_base = 0, error_base = 0;
    ASSERT_TRUE(XRRQueryExtension(x.dpy(), &event_base, &error_base));
    XRRMonitorInfo* m = XRRAllocateMonitor(x.dpy(), 0);
    ASSERT_NE(m, nullptr);
    m->name = XInternAtom(x.dpy(), "evil", False);
    m->primary = True;
    m->automatic = False;
    const Box b = GetParam().monitor;
    m->x = b.x;
    m->y = b.y;
    m->width = b.width;
    m->height = b.height;
    m->mwidth = 10;
    m->mheight = 10;
    XRRSetMonitor(x.dpy(), DefaultRootWindow(x.dpy()), m);
    XFree(m);
    XSync(x.dpy(), False);

    Launcher launcher(x);
    ASSERT_NE(launcher.window, None);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp"))) << launcher.process->Errors();
    const Box g = x.Geometry(launcher.window);
    EXPECT_EQ(g.x, GetParam().want.x);
    EXPECT_EQ(g.y, GetParam().want.y);
    EXPECT_EQ(g.width, kLauncherWidth);
    EXPECT_EQ(g.height, kLauncherHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, LauncherUnderAHostileMonitor,
    ::testing::Values(
        // Wholly off the screen: no monitor, the window centred on the screen.
        MonitorCase{"far_off_the_screen", {30000, 30000, 10, 10}, {399, 331, 0, 0}},
        MonitorCase{"just_off_the_right_edge", {1280, 0, 640, 1024}, {399, 331, 0, 0}},
        // Over the corner: its part on the screen is too small for the
        // window, which is moved back onto the screen.
        MonitorCase{"over_the_corner", {1200, 1000, 100, 100}, {1280 - kLauncherWidth, 1024 - kLauncherHeight, 0, 0}},
        // Partly off the screen: centred on its part on the screen.
        MonitorCase{"half_off_the_left_edge", {-640, 0, 1280, 1024}, {(0 + 640) / 2 - kLauncherWidth / 2, 331, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace e2e
