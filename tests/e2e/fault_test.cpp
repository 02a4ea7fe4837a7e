// The built launcher on a real X server when the desktop around it fails
// or changes: the server killed while a message box is open, the window
// manager replaced while the launcher shows, and a DPI resource no screen
// has. GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "e2e_launcher.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>

namespace e2e {
namespace {

// The window's frame (the window manager's parent window, or the window
// itself where it has none) adds nothing around it.
bool Undecorated(XSession& x, Window window) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x.dpy(), window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root) return true;
    const Box g = x.Geometry(window), frame = x.Geometry(parent);
    return frame.x == g.x && frame.y == g.y && frame.width == g.width && frame.height == g.height;
}

bool CentredInTheWorkArea(XSession& x, Window window) {
    const Box area = x.WorkArea();
    const Box g = x.Geometry(window);
    return g.width == kLauncherWidth && g.height == kLauncherHeight &&
           g.x == area.x + area.width / 2 - kLauncherWidth / 2 && g.y == area.y + area.height / 2 - kLauncherHeight / 2;
}

TEST(LauncherFaults, TheServerKilledWhileAMessageBoxIsOpenEndsItWithOneLine) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_NE(launcher.window, None);
    // F1 goes to the window with the focus: the launcher's, once it is up.
    ASSERT_TRUE(x.WaitForFocus(launcher.window));
    x.Tap(XK_F1);
    ASSERT_NE(x.FindClient("launcher", launcher.window), None) << launcher.process->Errors();
    x.KillServer();
    ExpectEndsWithOneLine(*launcher.process);
}

TEST(LauncherFaults, ReplacingTheWindowManagerLeavesItUpCentredAndUndecorated) {
    XSession x({"openbox"});
    Launcher launcher(x);
    ASSERT_NE(launcher.window, None);
    ASSERT_TRUE(WaitUntil([&] { return CentredInTheWorkArea(x, launcher.window); }));
    const Box before = x.Geometry(launcher.window);
    x.ReplaceWindowManager("icewm");
    // The new manager takes the window over where it is.
    EXPECT_TRUE(WaitUntil([&] {
        const Box g = x.Geometry(launcher.window);
        return x.Viewable(launcher.window) && g.x == before.x && g.y == before.y && g.width == kLauncherWidth &&
               g.height == kLauncherHeight && Undecorated(x, launcher.window);
    })) << "at "
        << x.Geometry(launcher.window).x << "," << x.Geometry(launcher.window).y;
    EXPECT_FALSE(launcher.process->WaitExit(0ms).has_value()) << launcher.process->Errors();
    EXPECT_TRUE(launcher.process->Errors().empty()) << launcher.process->Errors();
}

TEST(LauncherFaults, AnXftDpiNoScreenHasIsIgnored) {
    XSession x({"openbox"});
    const std::string resources = "Xft.dpi:\t100000\n";
    XChangeProperty(x.dpy(), DefaultRootWindow(x.dpy()), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(x.dpy(), False);
    Launcher launcher(x);
    ASSERT_NE(launcher.window, None);
    EXPECT_TRUE(WaitUntil([&] { return CentredInTheWorkArea(x, launcher.window); }))
        << x.Geometry(launcher.window).width << " by " << x.Geometry(launcher.window).height;
}

}  // namespace
}  // namespace e2e
