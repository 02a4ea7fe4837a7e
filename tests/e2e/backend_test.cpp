// The x11 backend on a real X server, through the backend probe program:
// window properties and placement under window managers, frames and
// exposures, cursors, the key table and auto-repeat, buttons, the close
// request, modal boxes, other programs' windows, high-DPI scaling (at most
// as large as fits), hostile desktop properties and resource strings, and
// the faults (no display, a server that goes away).
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "launcher_size.h"
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace e2e {
namespace {

constexpr int kWidth = test_support::kLauncherWidth;
constexpr int kHeight = test_support::kLauncherHeight;
constexpr std::uint32_t kField = 0x336699;
constexpr std::uint32_t kHot = 0xCC9933;
constexpr std::uint32_t kHotLit = 0xFFCC66;
constexpr Box kHotspot{300, 100, 160, 60};  // in program pixels

struct Probe {
    explicit Probe(XSession& x, std::vector<std::string> extra_env = {}) : session(x) {
        std::vector<std::string> env = x.Env();
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        process = std::make_unique<ChildProcess>(std::vector<std::string>{BACKEND_PROBE}, env);
        window = x.FindClient("backend_probe");
        if (window == None) {
            process->WaitExit(100ms);
            ADD_FAILURE() << "no probe window; output:\n" << process->Output() << "errors:\n" << process->Errors();
        }
    }
    // Waits until the window shows `colour` at program pixel (px, py).
    bool Shows(int px, int py, std::uint32_t colour, int scale = 1) {
        return WaitUntil([&] {
            const Box g = session.Geometry(window);
            return session.Pixel(g.x + px * scale, g.y + py * scale) == colour;
        });
    }
    XSession& session;
    std::unique_ptr<ChildProcess> process;
    Window window = None;
};

Box Centred(Box area, int width, int height) {
    return {area.x + area.width / 2 - width / 2, area.y + area.height / 2 - height / 2, width, height};
}

struct PlacementCase {
    const char* name;
    const char* window_manager;
    bool shrunk_work_area;  // the window manager's taskbar takes part of the screen
    bool shared_memory;     // frames go through MIT-SHM, else XPutImage
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class X11Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(X11Placement, UndecoratedFixedWindowCentredInTheWorkAreaWithItsNamesAndFrame) {
    XSession x({GetParam().window_manager, 0, GetParam().shared_memory});
    Probe probe(x);
    ASSERT_NE(probe.window, None);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    const Box area = x.WorkArea();
    if (GetParam().shrunk_work_area) { EXPECT_LT(area.height, DisplayHeight(x.dpy(), 0)); }
    const Box g = x.Geometry(probe.window);
    const Box want = Centred(area, kWidth, kHeight);
    EXPECT_EQ(g.x, want.x);
    EXPECT_EQ(g.y, want.y);
    EXPECT_EQ(g.width, kWidth);
    EXPECT_EQ(g.height, kHeight);
    EXPECT_EQ(x.Text(probe.window, "WM_NAME"), "KORVA Installation");
    EXPECT_EQ(x.Text(probe.window, "_NET_WM_NAME"), "KORVA Installation");
    EXPECT_EQ(x.WmClass(probe.window), std::make_pair(std::string("backend_probe"), std::string("KorvaProbe")));
    const auto state = x.AtomNames(probe.window, "_NET_WM_STATE");
    EXPECT_EQ(std::count(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), 0);
    // Undecorated: the window manager's frame adds nothing around the window.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(x.dpy(), probe.window, &root, &parent, &children, &count);
    if (children) XFree(children);
    if (parent != root) {
        const Box frame = x.Geometry(parent);
        EXPECT_EQ(frame.width, kWidth);
        EXPECT_EQ(frame.height, kHeight);
    }
    // The whole frame as the program painted it: black border, field,
    // hotspot (once the server has drawn all of it).
    std::string wrong;
    EXPECT_TRUE(WaitUntil([&] {
        const auto pixels = x.Capture(g);
        for (int py = 0; py < kHeight; ++py) {
            for (int px = 0; px < kWidth; ++px) {
                const bool border = px == 0 || py == 0 || px == kWidth - 1 || py == kHeight - 1;
                const bool hot = px >= kHotspot.x && px < kHotspot.x + kHotspot.width && py >= kHotspot.y &&
                                 py < kHotspot.y + kHotspot.height;
                const std::uint32_t want_pixel = border ? 0 : hot ? kHot : kField;
                if (pixels[static_cast<std::size_t>(py) * kWidth + px] != want_pixel) {
                    wrong = std::to_string(px) + "," + std::to_string(py);
                    return false;
                }
            }
        }
        return true;
    })) << "pixel "
        << wrong;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, X11Placement,
                         ::testing::Values(PlacementCase{"openbox", "openbox", false, true},
                                           PlacementCase{"icewm", "icewm", true, true},
                                           PlacementCase{"none", "", false, true},
                                           PlacementCase{"none_without_shm", "", false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(X11Backend, HoverCursorsAndExposuresComeFromTheProgramAndTheLastFrame) {
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    const Box g = x.Geometry(probe.window);

    x.MoveTo(g.x + kHotspot.x + 5, g.y + kHotspot.y + 5);
    ASSERT_TRUE(probe.Shows(kHotspot.x + 1, kHotspot.y + 1, kHotLit));
    // Read past the lit paint, so that the "paint 0" awaited below is the
    // one of leaving the hotspot, not the first paint at start. (The
    // pixels can show before the probe's line about them is flushed.)
    ASSERT_TRUE(probe.process->WaitForLine("paint 1", 5s));
    ASSERT_TRUE(WaitUntil([&] { return x.Cursor().width == 16; }));
    CursorShot hand = x.Cursor();
    EXPECT_EQ(hand.xhot, 3);
    EXPECT_EQ(hand.yhot, 4);
    EXPECT_EQ(hand.pixels, std::vector<std::uint32_t>(256, 0xFFFF0000));

    x.MoveTo(g.x + 20, g.y + 20);
    ASSERT_TRUE(probe.Shows(kHotspot.x + 1, kHotspot.y + 1, kHot));
    ASSERT_TRUE(probe.process->WaitForLine("paint 0", 5s));
    XcursorImage* arrow = XcursorLibraryLoadImage("left_ptr", "Adwaita", 24);
    ASSERT_NE(arrow, nullptr) << "the Adwaita cursor theme is missing";
    CursorShot want{static_cast<int>(arrow->width), static_cast<int>(arrow->height), static_cast<int>(arrow->xhot),
                    static_cast<int>(arrow->yhot),
                    std::vector<std::uint32_t>(arrow->pixels, arrow->pixels + arrow->width * arrow->height)};
    XcursorImageDestroy(arrow);
    EXPECT_TRUE(WaitUntil([&] { return x.Cursor() == want; }));

    // Cover the window with one of ours, then take it away: the backend
    // repaints from the last frame, without a word from the program.
    const std::size_t printed = probe.process->Output().size();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x00FF00;
    Window cover =
        XCreateWindow(x.dpy(), DefaultRootWindow(x.dpy()), g.x - 10, g.y - 10, kWidth + 20, kHeight + 20, 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(x.dpy(), cover);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, 0x00FF00));
    XDestroyWindow(x.dpy(), cover);
    EXPECT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    EXPECT_TRUE(probe.Shows(kHotspot.x + 1, kHotspot.y + 1, kHot));
    probe.process->WaitForLine("never", 200ms);
    const std::string after = probe.process->Output().substr(printed);
    EXPECT_EQ(after.find("paint"), std::string::npos) << after;
}

struct KeyCase {
    unsigned long keysym;
    unsigned vk;
};

TEST(X11Backend, KeysArriveAsVirtualKeyCodes) {
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    ASSERT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
    const KeyCase keys[] = {{XK_a, 'A'},        {XK_z, 'Z'},   {XK_0, '0'},   {XK_7, '7'},    {XK_Return, 13},
                            {XK_KP_Enter, 13},  {XK_F1, 112},  {XK_F12, 123}, {XK_Left, 37},  {XK_Up, 38},
                            {XK_Right, 39},     {XK_Down, 40}, {XK_Tab, 9},   {XK_space, 32}, {XK_Shift_L, 16},
                            {XK_Control_L, 17}, {XK_Alt_L, 18}};
    for (const KeyCase& k : keys) {
        x.Tap(k.keysym);
        EXPECT_TRUE(probe.process->WaitForLine("key 1 " + std::to_string(k.vk) + " down first", 5s))
            << XKeysymToString(k.keysym);
        EXPECT_TRUE(probe.process->WaitForLine("key 1 " + std::to_string(k.vk) + " up", 5s))
            << XKeysymToString(k.keysym);
    }
    // Shift held: the letter comes with the Shift bit, as the same key code.
    x.Key(XK_Shift_L, true);
    x.Tap(XK_b);
    x.Key(XK_Shift_L, false);
    EXPECT_TRUE(probe.process->WaitForLine("key 1 66 down first 1", 5s));

    // Held down, the key repeats as further key-downs marked as repeats.
    x.Key(XK_i, true);
    EXPECT_TRUE(probe.process->WaitForLine("key 1 73 down first", 5s));
    EXPECT_TRUE(probe.process->WaitForLine("key 1 73 down repeat", 5s));
    x.Key(XK_i, false);
    EXPECT_TRUE(probe.process->WaitForLine("key 1 73 up", 5s));
    x.Tap(XK_i);
    EXPECT_TRUE(probe.process->WaitForLine("key 1 73 down first", 5s));
}

TEST(X11Backend, ButtonsArriveWithTheirPositionAndState) {
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    const Box g = x.Geometry(probe.window);
    x.MoveTo(g.x + 40, g.y + 30);
    const struct {
        unsigned x_button;
        std::string name;
        unsigned bit;
    } buttons[] = {{1, "left", 8}, {2, "middle", 16}, {3, "right", 32}};
    for (const auto& b : buttons) {
        x.Click(b.x_button);
        EXPECT_TRUE(probe.process->WaitForLine("button 1 " + b.name + " down 40 30 " + std::to_string(b.bit), 5s));
        EXPECT_TRUE(probe.process->WaitForLine("button 1 " + b.name + " up 40 30 0", 5s));
    }
}

TEST(X11Backend, TheCloseRequestReachesTheProgram) {
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    x.RequestClose(probe.window);
    EXPECT_TRUE(probe.process->WaitForLine("close 1", 5s));
    EXPECT_EQ(probe.process->WaitExit(5s), 0);
}

TEST(X11Backend, ModalBoxIsADecoratedTransientDialog) {
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    ASSERT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
    x.Tap(XK_m);
    ASSERT_TRUE(probe.process->WaitForLine("box 2", 5s));
    const Window box = x.FindClient("backend_probe", probe.window);
    ASSERT_NE(box, None);
    EXPECT_EQ(x.TransientFor(box), probe.window);
    const auto state = x.AtomNames(box, "_NET_WM_STATE");
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL"), state.end());
    const auto type = x.AtomNames(box, "_NET_WM_WINDOW_TYPE");
    EXPECT_EQ(type, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    EXPECT_EQ(x.Text(box, "_NET_WM_NAME"), "Probe box");
    // The window manager puts a title bar above the box.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(x.dpy(), box, &root, &parent, &children, &count);
    if (children) XFree(children);
    ASSERT_NE(parent, root);
    EXPECT_GT(x.Geometry(box).y, x.Geometry(parent).y);
    // It has the keyboard: Return closes it.
    ASSERT_TRUE(probe.process->WaitForLine("active 2 1", 10s));
    x.Tap(XK_Return);
    EXPECT_TRUE(probe.process->WaitForLine("box closed 2", 5s));
    EXPECT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
}

TEST(X11Backend, TheWorkAreaFollowsTheDesktopWhileTheProgramRuns) {
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    ASSERT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
    // A dock along the top of the screen, as a panel would be.
    Window dock = XCreateSimpleWindow(x.dpy(), DefaultRootWindow(x.dpy()), 0, 0, 1280, 60, 0, 0, 0);
    const Atom type = XInternAtom(x.dpy(), "_NET_WM_WINDOW_TYPE", False);
    const Atom dock_type = XInternAtom(x.dpy(), "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(x.dpy(), dock, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock_type), 1);
    const long strut[12] = {0, 0, 60, 0, 0, 0, 0, 0, 0, 1279, 0, 0};
    XChangeProperty(x.dpy(), dock, XInternAtom(x.dpy(), "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XMapWindow(x.dpy(), dock);
    XSync(x.dpy(), False);
    ASSERT_TRUE(WaitUntil([&] { return x.WorkArea().y == 60; }));
    XSetInputFocus(x.dpy(), probe.window, RevertToParent, CurrentTime);
    XSync(x.dpy(), False);
    x.Tap(XK_m);
    EXPECT_TRUE(probe.process->WaitForLine("box 2 work 0 60 1280 1024", 5s)) << probe.process->Output();
}

class X11ForeignWindows : public ::testing::TestWithParam<const char*> {};

TEST_P(X11ForeignWindows, AreFoundByTheirWmClassClass) {
    XSession x({GetParam()});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    ASSERT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
    x.Tap(XK_f);
    EXPECT_TRUE(probe.process->WaitForLine("foreign KORVA 0", 5s));

    Window korva = XCreateSimpleWindow(x.dpy(), DefaultRootWindow(x.dpy()), 0, 0, 50, 50, 0, 0, 0);
    std::string name = "korva", cls = "KORVA";
    XClassHint hint{name.data(), cls.data()};
    XSetClassHint(x.dpy(), korva, &hint);
    XMapWindow(x.dpy(), korva);
    XSync(x.dpy(), False);
    ASSERT_NE(x.FindClient("korva"), None);
    // A window manager may hand the keyboard to the new window at any time
    // after it shows, also after the focus was given back to the probe: ask
    // until a key reaches the probe.
    bool answered = false;
    for (int attempt = 0; attempt < 10 && !answered; ++attempt) {
        XSetInputFocus(x.dpy(), probe.window, RevertToParent, CurrentTime);
        XSync(x.dpy(), False);
        x.Tap(XK_f);
        answered = probe.process->WaitForLine("foreign KORVA 1", 1s);
    }
    EXPECT_TRUE(answered) << probe.process->Output();
}

// A program may make more top-level windows than a window tree reply can
// count (16 bits): the look reads them all the same, within its bound, and
// finds a KORVA window shown above them.
TEST(X11Backend, ForeignWindowsAreFoundBeyondSixtyFiveThousandWindows) {
    XSession x({""});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    Display* maker = XOpenDisplay(x.display_name().c_str());
    ASSERT_NE(maker, nullptr);
    for (int i = 0; i < 70000; ++i) XCreateSimpleWindow(maker, DefaultRootWindow(maker), 0, 0, 1, 1, 0, 0, 0);
    XSync(maker, False);
    XSetInputFocus(x.dpy(), probe.window, RevertToParent, CurrentTime);
    x.Tap(XK_f);
    EXPECT_TRUE(probe.process->WaitForLine("foreign KORVA 0", 20s)) << probe.process->Errors();
    const Window korva = XCreateSimpleWindow(maker, DefaultRootWindow(maker), 0, 0, 50, 50, 0, 0, 0);
    std::string name = "korva", cls = "KORVA";
    XClassHint hint{name.data(), cls.data()};
    XSetClassHint(maker, korva, &hint);
    XMapWindow(maker, korva);
    XSync(maker, False);
    XSetInputFocus(x.dpy(), probe.window, RevertToParent, CurrentTime);
    x.Tap(XK_f);
    EXPECT_TRUE(probe.process->WaitForLine("foreign KORVA 1", 20s)) << probe.process->Errors();
    XCloseDisplay(maker);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, X11ForeignWindows, ::testing::Values("openbox", ""),
                         [](const auto& test) { return std::string(*test.param ? test.param : "none"); });

struct DpiCase {
    const char* name;
    int server_dpi;         // Xvfb -dpi
    const char* resources;  // RESOURCE_MANAGER text, or null
    int scale;
};

void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }

class X11HighDpi : public ::testing::TestWithParam<DpiCase> {};

TEST_P(X11HighDpi, WindowScaledUpInputScaledDown) {
    XSession x({"openbox", GetParam().server_dpi});
    if (GetParam().resources) {
        const std::string text = GetParam().resources;
        XChangeProperty(x.dpy(), DefaultRootWindow(x.dpy()), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        XSync(x.dpy(), False);
    }
    const int scale = GetParam().scale;
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField, scale));
    const Box g = x.Geometry(probe.window);
    EXPECT_EQ(g.width, kWidth * scale);
    EXPECT_EQ(g.height, kHeight * scale);
    EXPECT_TRUE(
        probe.process->WaitForLine("screen " + std::to_string(1280 / scale) + " " + std::to_string(1024 / scale), 1s));
    EXPECT_NE(probe.process->Output().find("dpi 96"), std::string::npos);
    // The painted hotspot, where the screen shows it, lights it.
    x.MoveTo(g.x + (kHotspot.x + 2) * scale + scale - 1, g.y + (kHotspot.y + 3) * scale);
    EXPECT_TRUE(probe.Shows(kHotspot.x + 1, kHotspot.y + 1, kHotLit, scale));
    EXPECT_TRUE(probe.process->WaitForLine(
        "move 1 " + std::to_string(kHotspot.x + 2) + " " + std::to_string(kHotspot.y + 3), 5s));
    EXPECT_EQ(x.Cursor().width, 16 * scale);
}

INSTANTIATE_TEST_SUITE_P(Screens, X11HighDpi,
                         ::testing::Values(DpiCase{"physical192", 192, nullptr, 2},
                                           DpiCase{"xft192", 0, "Xft.dpi:\t192\n", 2},
                                           DpiCase{"xft120", 0, "Xft.dpi:\t120\n", 1},
                                           // Values no screen has are ignored.
                                           DpiCase{"xft100000", 0, "Xft.dpi:\t100000\n", 1},
                                           DpiCase{"xft2000000000", 0, "Xft.dpi:\t2000000000\n", 1},
                                           DpiCase{"physical1000", 1000, nullptr, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// Any client may set the root window's properties. A current desktop of
// 4294967295 (Xlib hands it over sign-extended) names no work area, with
// or without a work area list: the work area is the whole screen, when the
// program starts and while it runs.
TEST(X11Backend, ACurrentDesktopBeyondTheWorkAreaListLeavesTheWholeScreen) {
    struct Case {
        const char* name;
        bool remove_work_area;
        bool at_start;
    };
    const Case cases[] = {
        {"no list, at start", true, true},
        {"a list, at start", false, true},
        {"no list, while running", true, false},
        {"a list, while running", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XSession x({"openbox"});
        const auto hostile = [&] {
            const Window root = DefaultRootWindow(x.dpy());
            if (c.remove_work_area) XDeleteProperty(x.dpy(), root, XInternAtom(x.dpy(), "_NET_WORKAREA", False));
            const long desktop = 0xFFFFFFFFL;
            XChangeProperty(x.dpy(), root, XInternAtom(x.dpy(), "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&desktop), 1);
            XSync(x.dpy(), False);
        };
        if (c.at_start) hostile();
        Probe probe(x);
        ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField)) << probe.process->Errors();
        ASSERT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
        if (c.at_start) {
            EXPECT_NE(probe.process->Output().find("screen 1280 1024 work 0 0 1280 1024"), std::string::npos)
                << probe.process->Output();
        } else {
            hostile();
        }
        XSetInputFocus(x.dpy(), probe.window, RevertToParent, CurrentTime);
        XSync(x.dpy(), False);
        x.Tap(XK_m);
        EXPECT_TRUE(probe.process->WaitForLine("box 2 work 0 0 1280 1024", 5s)) << probe.process->Output();
        EXPECT_FALSE(probe.process->WaitExit(0ms).has_value()) << probe.process->Errors();
    }
}

// Whether a window manager runs is what its check window says. Without a
// manager, a root whose check property names a window that does not name
// itself back (a manager's leftover) has none, and the work area list on
// the root counts for nothing; where the window names itself, the list
// gives the work area.
TEST(X11Backend, TheWorkAreaListCountsOnlyWhereTheCheckWindowNamesItself) {
    for (const bool names_itself : {false, true}) {
        SCOPED_TRACE(names_itself ? "names itself" : "names another");
        XSession x({""});
        Display* dpy = x.dpy();
        const Window root = DefaultRootWindow(dpy);
        const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
        const Window window = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
        const long named = static_cast<long>(window);
        const long other = static_cast<long>(root);
        XChangeProperty(dpy, root, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&named), 1);
        XChangeProperty(dpy, window, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(names_itself ? &named : &other), 1);
        const long area[4] = {0, 60, 1280, 964};
        XChangeProperty(dpy, root, XInternAtom(dpy, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(area), 4);
        XSync(dpy, False);
        Probe probe(x);
        ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField)) << probe.process->Errors();
        const char* expected =
            names_itself ? "screen 1280 1024 work 0 60 1280 1024" : "screen 1280 1024 work 0 0 1280 1024";
        EXPECT_TRUE(probe.process->WaitForLine(expected, 5s)) << probe.process->Output();
    }
}

// RESOURCE_MANAGER may name a file to include; it is never opened (here a
// FIFO, whose opening would wait for a writer for good), neither for the
// DPI nor by the libraries that read resources (the cursor theme's).
TEST(X11Backend, AnIncludeInTheResourceStringOpensNothing) {
    char folder[] = "/tmp/e2e-include-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    XSession x({"openbox"});
    const std::string text = "#include \"" + fifo + "\"\nXft.dpi:\t192\n";
    XChangeProperty(x.dpy(), DefaultRootWindow(x.dpy()), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(x.dpy(), False);
    Probe probe(x);
    EXPECT_TRUE(probe.Shows(kWidth / 2, 20, kField, 2)) << probe.process->Errors();
    EXPECT_EQ(x.Geometry(probe.window).width, kWidth * 2);
    std::filesystem::remove_all(folder);
}

// A cursor theme in RESOURCE_MANAGER that is a path out of the theme
// folders is not taken: here FIFOs wait where such a theme leads, and
// opening one would wait for a writer for good. The window shows with a
// cursor and still hears its keys.
TEST(X11Backend, ACursorThemeOfTheResourcesThatIsAPathOpensNothing) {
    char folder[] = "/tmp/e2e-cursor-theme-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path top(folder);
    std::filesystem::create_directories(top / "icons" / "hostile");
    std::filesystem::create_directories(top / "hostile" / "cursors");
    ASSERT_EQ(mkfifo((top / "hostile" / "cursors" / "left_ptr").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((top / "hostile" / "index.theme").c_str(), 0600), 0);
    for (const char* theme : {"../hostile", "hostile/../../hostile"}) {
        SCOPED_TRACE(theme);
        XSession x({"openbox"});
        const std::string text = std::string("Xcursor.theme:\t") + theme + "\n";
        XChangeProperty(x.dpy(), DefaultRootWindow(x.dpy()), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        XSync(x.dpy(), False);
        // The theme comes from the resources alone: no XCURSOR_THEME, and
        // the library looks only in the test's theme folder.
        std::vector<std::string> env;
        for (const std::string& e : x.Env())
            if (e.rfind("XCURSOR_THEME=", 0) != 0) env.push_back(e);
        env.push_back("XCURSOR_PATH=" + (top / "icons").string());
        ChildProcess probe({BACKEND_PROBE}, env);
        const Window window = x.FindClient("backend_probe");
        ASSERT_NE(window, None) << probe.Errors();
        ASSERT_TRUE(x.WaitForFocus(window));
        x.Tap(XK_Escape);
        EXPECT_EQ(probe.WaitExit(10s), 0) << probe.Output();
    }
    std::filesystem::remove_all(folder);
}

// At 480 DPI the scale would be 4, and a 482 by 363 window would not fit a
// 1280 by 1024 screen: it is shown at 2, the largest scale at which it
// fits, centred in the work area, and input still finds its pixels.
TEST(X11Backend, TheScaleIsTheLargestAtWhichTheWindowFits) {
    XSession x({"openbox"});
    const std::string text = "Xft.dpi:\t480\n";
    XChangeProperty(x.dpy(), DefaultRootWindow(x.dpy()), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(x.dpy(), False);
    Probe probe(x);
    constexpr int kScale = 2;
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField, kScale));
    ASSERT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
    const Box g = x.Geometry(probe.window);
    EXPECT_EQ(g.width, kWidth * kScale);
    EXPECT_EQ(g.height, kHeight * kScale);
    const Box area = x.WorkArea();
    EXPECT_GE(g.x, area.x);
    EXPECT_GE(g.y, area.y);
    EXPECT_NEAR(g.x + g.width / 2, area.x + area.width / 2, kScale);
    EXPECT_NEAR(g.y + g.height / 2, area.y + area.height / 2, kScale);
    x.MoveTo(g.x + (kHotspot.x + 2) * kScale, g.y + (kHotspot.y + 3) * kScale);
    EXPECT_TRUE(probe.Shows(kHotspot.x + 1, kHotspot.y + 1, kHotLit, kScale));
    EXPECT_TRUE(probe.process->WaitForLine(
        "move 1 " + std::to_string(kHotspot.x + 2) + " " + std::to_string(kHotspot.y + 3), 5s));
    // A box the program places in the work area it is told of is on the screen.
    x.Tap(XK_m);
    const Window box = x.FindClient("backend_probe", probe.window);
    ASSERT_NE(box, None);
    const Box b = x.Geometry(box);
    EXPECT_GE(b.x, area.x);
    EXPECT_GE(b.y, area.y);
    EXPECT_LE(b.x + b.width, area.x + area.width);
    EXPECT_LE(b.y + b.height, area.y + area.height);
}

TEST(X11Backend, WithoutADisplayTheProgramSaysSoOnOneLineAndFails) {
    ChildProcess probe({BACKEND_PROBE}, {"DISPLAY"});
    EXPECT_EQ(probe.WaitExit(10s), 1);
    const std::string errors = probe.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("cannot open display"), std::string::npos) << errors;
}

TEST(X11Backend, LosingTheServerEndsTheProgramWithOneLine) {
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    x.KillServer();
    ExpectEndsWithOneLine(*probe.process, 1);
}

TEST(X11Backend, WaitingForInputTakesNoProcessorTime) {
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_TRUE(probe.Shows(kWidth / 2, 20, kField));
    probe.process->WaitForLine("never", 300ms);  // let start-up settle
    const long before = probe.process->CpuTicks();
    probe.process->WaitForLine("never", 1500ms);
    EXPECT_LE(probe.process->CpuTicks() - before, 1);
}

}  // namespace
}  // namespace e2e
