// The built launcher on a real X server with a window manager, driven by
// XTest, its pixels read back with XGetImage and its cursor with XFixes:
// placement and names, the pictures and pointers of hover feedback, the
// ways out, the F1 message box and its modality, the faults, high DPI.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "e2e_launcher.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>

namespace e2e {
namespace {

struct Hotspot {
    const char* name;
    Box client;  // client pixels at 96 DPI
    const char* lit_picture;
};

const Hotspot kHotspots[] = {
    {"Install", {303, 117, 159, 39}, "menu_install.bmp"},
    {"Browse", {303, 176, 159, 39}, "menu_browse.bmp"},
    {"Exit", {305, 232, 162, 39}, "menu_exit.bmp"},
};

CursorShot ThemeArrow() {
    XcursorImage* arrow = XcursorLibraryLoadImage("left_ptr", "Adwaita", 24);
    if (!arrow) return {};
    CursorShot shot{static_cast<int>(arrow->width), static_cast<int>(arrow->height), static_cast<int>(arrow->xhot),
                    static_cast<int>(arrow->yhot),
                    std::vector<std::uint32_t>(arrow->pixels, arrow->pixels + arrow->width * arrow->height)};
    XcursorImageDestroy(arrow);
    return shot;
}

class LauncherOnX11Placement : public ::testing::TestWithParam<const char*> {};

TEST_P(LauncherOnX11Placement, CentredInTheWorkAreaUndecoratedWithThePlainPictureTitleAndClass) {
    XSession x({GetParam()});
    Launcher launcher(x);
    ASSERT_NE(launcher.window, None);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    const Box area = x.WorkArea();
    const Box g = x.Geometry(launcher.window);
    EXPECT_EQ(g.width, kLauncherWidth);
    EXPECT_EQ(g.height, kLauncherHeight);
    EXPECT_EQ(g.x, area.x + area.width / 2 - kLauncherWidth / 2);
    EXPECT_EQ(g.y, area.y + area.height / 2 - kLauncherHeight / 2);
    // Undecorated: the frame the window manager puts around it adds nothing.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(x.dpy(), launcher.window, &root, &parent, &children, &count);
    if (children) XFree(children);
    if (parent != root) {
        const Box frame = x.Geometry(parent);
        EXPECT_EQ(frame.x, g.x);
        EXPECT_EQ(frame.y, g.y);
        EXPECT_EQ(frame.width, kLauncherWidth);
        EXPECT_EQ(frame.height, kLauncherHeight);
    }
    EXPECT_EQ(x.Text(launcher.window, "_NET_WM_NAME"), WINDOW_TITLE_EN);
    EXPECT_EQ(x.Text(launcher.window, "WM_NAME"), WINDOW_TITLE_EN);
    EXPECT_EQ(x.WmClass(launcher.window).first, "launcher");
    EXPECT_EQ(x.WmClass(launcher.window).second, "#32770");
    const auto state = x.AtomNames(launcher.window, "_NET_WM_STATE");
    EXPECT_EQ(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), state.end()) << "no taskbar entry";
    // The application icon for the taskbar: width, height, then the pixels.
    const auto icon = x.Cardinals(launcher.window, "_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2u);
    EXPECT_GE(icon.size(), 2 + icon[0] * icon[1]);
    EXPECT_GT(icon[0], 0u);
}

// openbox leaves the whole screen; icewm's taskbar takes its bottom.
INSTANTIATE_TEST_SUITE_P(WindowManagers, LauncherOnX11Placement, ::testing::Values("openbox", "icewm"));

TEST(LauncherOnX11, HotspotsLightTheirButtonAndShowTheHandElsewhereThePlainPictureAndTheArrow) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    const CursorShot arrow = ThemeArrow();
    ASSERT_GT(arrow.width, 0) << "the Adwaita cursor theme is missing";
    for (const Hotspot& h : kHotspots) {
        SCOPED_TRACE(h.name);
        // The top-left corner belongs to the hotspot, and so does the middle.
        launcher.PointAt(h.client.x, h.client.y);
        EXPECT_TRUE(launcher.Shows(ResPicture(h.lit_picture)));
        launcher.PointAt(h.client.x + h.client.width / 2, h.client.y + h.client.height / 2);
        EXPECT_TRUE(launcher.Shows(ResPicture(h.lit_picture)));
        EXPECT_TRUE(WaitUntil([&] {
            const CursorShot c = x.Cursor();
            return c.width == 32 && c.height == 32 && c.xhot == 12 && c.yhot == 1;
        })) << "not the hand";
        // Off the buttons: between the pills, left of them.
        launcher.PointAt(h.client.x + h.client.width / 2, h.client.y - 3);
        EXPECT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
        EXPECT_TRUE(WaitUntil([&] { return x.Cursor() == arrow; })) << "not the arrow";
        launcher.PointAt(100, h.client.y + 5);
        EXPECT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    }
}

// Under a German or French locale the pictures and the title are that
// language's; the painted buttons light under the same hotspots.
TEST(LauncherOnX11, UnderAGermanOrFrenchLocaleItShowsThatLanguagesPicturesAndTitle) {
    struct Case {
        const char* locale;  // the variable the launcher is started with
        const char* folder;  // of its pictures under res/
        const char* title;   // UTF-8
    };
    const Case cases[] = {
        {"LANG=de_DE.UTF-8", "de/", WINDOW_TITLE_DE},
        {"LC_ALL=fr_CA.UTF-8", "fr/", WINDOW_TITLE_FR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        XSession x({"openbox"});
        Launcher launcher(x, {c.locale});
        ASSERT_NE(launcher.window, None);
        const std::string folder = c.folder;
        ASSERT_TRUE(launcher.Shows(ResPicture(folder + "menu_normal.bmp")));
        EXPECT_EQ(x.Text(launcher.window, "_NET_WM_NAME"), c.title);
        for (const Hotspot& h : kHotspots) {
            SCOPED_TRACE(h.name);
            launcher.PointAt(h.client.x + h.client.width / 2, h.client.y + h.client.height / 2);
            EXPECT_TRUE(launcher.Shows(ResPicture(folder + h.lit_picture)));
        }
    }
}

TEST(LauncherOnX11, EscapeEndsTheProcessWithStatusZero) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    ASSERT_TRUE(x.WaitForFocus(launcher.window));
    x.Tap(XK_Escape);
    EXPECT_EQ(launcher.process->WaitExit(10s), 0);
}

TEST(LauncherOnX11, TheWindowManagersCloseRequestEndsTheProcessWithStatusZero) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    x.RequestClose(launcher.window);
    EXPECT_EQ(launcher.process->WaitExit(10s), 0);
}

TEST(LauncherOnX11, F1ShowsTheHelpFailureBoxModalToTheLauncherUntilEnterClosesIt) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    ASSERT_TRUE(x.WaitForFocus(launcher.window));
    launcher.PointAt(100, 100);
    x.Tap(XK_F1);
    const Window box = x.FindClient("launcher", launcher.window);
    ASSERT_NE(box, None) << launcher.process->Errors();
    EXPECT_EQ(x.TransientFor(box), launcher.window);
    const auto state = x.AtomNames(box, "_NET_WM_STATE");
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL"), state.end());
    EXPECT_EQ(x.Text(box, "_NET_WM_NAME"), "launcher");  // the application name as caption
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(x.dpy(), box, &root, &parent, &children, &count);
    if (children) XFree(children);
    ASSERT_NE(parent, root);
    EXPECT_GT(x.Geometry(box).y, x.Geometry(parent).y) << "no title bar";

    // Pointer, clicks and keys on the launcher do nothing while the box is
    // open. Only the part of the Install button right of the box's frame
    // is looked at: XGetImage sees the box where it covers the launcher.
    const Box g = x.Geometry(launcher.window);
    const Box frame = x.Geometry(parent);
    const Hotspot& install = kHotspots[0];
    const int clear_left = std::max(install.client.x, frame.x + frame.width - (g.x + 1));
    const Box clear{clear_left, install.client.y, install.client.x + install.client.width - clear_left,
                    install.client.height};
    ASSERT_GT(clear.width, 20) << "the box covers the Install button";
    const int px = clear.x + clear.width / 2, py = clear.y + 2;  // the hand hangs below and right of it
    launcher.PointAt(px, py);
    x.Click(1);
    // Keys pressed while the launcher's window has the X focus: the layer
    // hands them to the box, as Windows does (the launcher, disabled, never
    // has the keyboard), so the launcher's own keys do nothing.
    XSetInputFocus(x.dpy(), launcher.window, RevertToParent, CurrentTime);
    x.Tap(XK_i);
    x.Tap(XK_b);
    launcher.process->WaitForLine("never", 500ms);
    EXPECT_FALSE(launcher.process->WaitExit(0ms).has_value()) << "the launcher ended";
    EXPECT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp"), 1, clear)) << "the launcher took the pointer";
    EXPECT_TRUE(x.Viewable(box));

    // Enter on the box closes it; the launcher goes on and answers the pointer.
    XSetInputFocus(x.dpy(), box, RevertToParent, CurrentTime);
    x.Tap(XK_Return);
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(box); }));
    EXPECT_FALSE(launcher.process->WaitExit(0ms).has_value());
    launcher.PointAt(px + 1, py);
    EXPECT_TRUE(launcher.Shows(ResPicture(install.lit_picture), 1, clear));
}

// A launcher whose file name is in another script captions its boxes with
// that name's letters as the window manager reads them (UTF-8), under a
// UTF-8 locale and under C.
TEST(LauncherOnX11, ALauncherNamedInAnotherScriptCaptionsItsBoxesWithThatName) {
    const std::string name = "\xC3\x84rger";  // Ärger
    char pattern[] = "/tmp/launcher_named_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path program = std::filesystem::path(pattern) / name;
    std::filesystem::copy_file(LAUNCHER, program);
    for (const char* lang : {"LANG=de_DE.UTF-8", "LANG=C"}) {
        SCOPED_TRACE(lang);
        XSession x({"openbox"});
        std::vector<std::string> env = x.Env();
        env.insert(env.end(), {lang, "LC_ALL", "LC_MESSAGES", "LANGUAGE"});
        ChildProcess launcher({program.string()}, env);
        const Window window = x.FindClient(name);
        ASSERT_NE(window, None) << launcher.Errors();
        ASSERT_TRUE(x.WaitForFocus(window));
        x.Tap(XK_F1);
        const Window box = x.FindClient(name, window);
        ASSERT_NE(box, None) << launcher.Errors();
        EXPECT_EQ(x.Text(box, "_NET_WM_NAME"), name);
        XSetInputFocus(x.dpy(), box, RevertToParent, CurrentTime);
        x.Tap(XK_Return);
        EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(box); }));
        ASSERT_TRUE(x.WaitForFocus(window));
        x.Tap(XK_Escape);
        EXPECT_EQ(launcher.WaitExit(10s), 0);
    }
    std::filesystem::remove_all(pattern);
}

// A box that closes makes a fresh mouse move for the window under the
// pointer, as on the platform: with the pointer resting on the part of the
// Install button the box did not cover (so the server reports no crossing
// there), the button lights and the hand shows as soon as the box is gone.
TEST(LauncherOnX11, WhenABoxClosesTheButtonUnderThePointerLightsWithTheHandAtOnce) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    ASSERT_TRUE(x.WaitForFocus(launcher.window));
    launcher.PointAt(100, 100);
    x.Tap(XK_F1);
    const Window box = x.FindClient("launcher", launcher.window);
    ASSERT_NE(box, None) << launcher.process->Errors();
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(x.dpy(), box, &root, &parent, &children, &count);
    if (children) XFree(children);
    const Box g = x.Geometry(launcher.window);
    const Box frame = x.Geometry(parent);
    const Hotspot& install = kHotspots[0];
    const int clear_left = std::max(install.client.x, frame.x + frame.width - (g.x + 1));
    const Box clear{clear_left, install.client.y, install.client.x + install.client.width - clear_left,
                    install.client.height};
    ASSERT_GT(clear.width, 20) << "the box covers the Install button";
    launcher.PointAt(clear.x + clear.width / 2, clear.y + 2);
    const CursorShot arrow = ThemeArrow();
    ASSERT_GT(arrow.width, 0) << "the Adwaita cursor theme is missing";
    EXPECT_TRUE(WaitUntil([&] { return x.Cursor() == arrow; })) << "not the arrow over the disabled launcher";
    EXPECT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp"), 1, clear));
    XSetInputFocus(x.dpy(), box, RevertToParent, CurrentTime);
    x.Tap(XK_Return);
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(box); }));
    // The pointer has not moved.
    EXPECT_TRUE(launcher.Shows(ResPicture(install.lit_picture), 1, clear));
    EXPECT_TRUE(WaitUntil([&] {
        const CursorShot c = x.Cursor();
        return c.width == 32 && c.height == 32 && c.xhot == 12 && c.yhot == 1;
    })) << "not the hand";
    x.Tap(XK_Escape);
    EXPECT_EQ(launcher.process->WaitExit(10s), 0);
}

TEST(LauncherOnX11, WritesNothingToItsHomeOrCaches) {
    XSession x({"openbox"});
    char home[] = "/tmp/e2e-launcher-home-XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    const std::string h = home;
    Launcher launcher(x, {"HOME=" + h, "XDG_CACHE_HOME=" + h + "/cache", "XDG_CONFIG_HOME=" + h + "/config",
                          "XDG_DATA_HOME=" + h + "/data"});
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    launcher.PointAt(kHotspots[0].client.x + 5, kHotspots[0].client.y + 5);
    EXPECT_TRUE(launcher.Shows(ResPicture(kHotspots[0].lit_picture)));
    ASSERT_TRUE(x.WaitForFocus(launcher.window));
    x.Tap(XK_F1);  // a message box draws text: fonts are loaded now at the latest
    const Window box = x.FindClient("launcher", launcher.window);
    ASSERT_NE(box, None);
    XSetInputFocus(x.dpy(), box, RevertToParent, CurrentTime);
    x.Tap(XK_Return);
    ASSERT_TRUE(WaitUntil([&] { return !x.Viewable(box); }));
    XSetInputFocus(x.dpy(), launcher.window, RevertToParent, CurrentTime);
    x.Tap(XK_Escape);
    EXPECT_EQ(launcher.process->WaitExit(10s), 0);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(h)) written.push_back(entry.path());
    EXPECT_TRUE(written.empty()) << written.front();
    std::filesystem::remove_all(h);
}

TEST(LauncherOnX11, ShownAndLeftAloneItTakesNoProcessorTime) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    launcher.process->WaitForLine("never", 300ms);  // let start-up settle
    const long before = launcher.process->CpuTicks();
    ASSERT_GE(before, 0);
    launcher.process->WaitForLine("never", 1500ms);
    EXPECT_LE(launcher.process->CpuTicks() - before, 1);
}

TEST(LauncherOnX11, WithoutADisplayItSaysSoOnOneLineAndFails) {
    ChildProcess launcher({LAUNCHER}, {"DISPLAY"});
    const auto status = launcher.WaitExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    const std::string errors = launcher.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("launcher: cannot open display", 0), 0u) << errors;
}

TEST(LauncherOnX11, KillingTheServerEndsItWithOneLine) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    x.KillServer();
    ExpectEndsWithOneLine(*launcher.process);
}

TEST(LauncherOnX11, At192DpiTheWindowIsDoubledAndThePaintedInstallButtonLightsUnderThePointer) {
    XSession x({"openbox", 192});
    Launcher launcher(x);
    ASSERT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp"), 2));
    const Box g = x.Geometry(launcher.window);
    EXPECT_EQ(g.width, 964);
    EXPECT_EQ(g.height, 726);
    // The middle of the painted pill, in screen pixels.
    x.MoveTo(g.x + 2 * (1 + 382), g.y + 2 * (1 + 136));
    EXPECT_TRUE(launcher.Shows(ResPicture("menu_install.bmp"), 2));
}

}  // namespace
}  // namespace e2e
