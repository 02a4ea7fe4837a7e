// The x11 backend and the built launcher among the things a desktop does:
// the window manager iconifying and restoring a window, a primary monitor
// that does not start at the screen's origin (XRandR monitors on Xvfb), two
// launchers started as separate processes, and a whole run that leaves no
// file behind anywhere it could write one.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "launcher_size.h"
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

namespace e2e {
namespace {

constexpr int kWidth = test_support::kLauncherWidth;
constexpr int kHeight = test_support::kLauncherHeight;

// A program on the session whose window has WM_CLASS instance `instance`
// (and is not `except`).
struct Client {
    Client(XSession& x, const std::vector<std::string>& argv, const std::string& instance,
           const std::vector<std::string>& extra_env = {}, Window except = None) {
        std::vector<std::string> env = x.Env();
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        process = std::make_unique<ChildProcess>(argv, env);
        window = x.FindClient(instance, except);
        if (window == None) {
            process->WaitExit(100ms);
            ADD_FAILURE() << "no " << instance << " window; errors:\n" << process->Errors();
        }
    }
    std::unique_ptr<ChildProcess> process;
    Window window = None;
};

void SendToRoot(Display* dpy, Window window, const char* type, long l0, long l1 = 0) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(dpy, type, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(dpy, False);
}

TEST(X11Desktop, IconifyingAndRestoringTheWindowReachTheProgramOnceEach) {
    XSession x({"openbox"});
    Client probe(x, {BACKEND_PROBE}, "backend_probe");
    ASSERT_NE(probe.window, None);
    ASSERT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
    EXPECT_EQ(probe.process->Output().find("minimised"), std::string::npos) << "mapping is no restoring";
    // As a taskbar asks (ICCCM WM_CHANGE_STATE), then as a pager restores it.
    SendToRoot(x.dpy(), probe.window, "WM_CHANGE_STATE", IconicState);
    EXPECT_TRUE(probe.process->WaitForLine("minimised 1 1", 10s)) << probe.process->Output();
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(probe.window); }));
    SendToRoot(x.dpy(), probe.window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
    EXPECT_TRUE(probe.process->WaitForLine("minimised 1 0", 10s)) << probe.process->Output();
    EXPECT_TRUE(WaitUntil([&] { return x.Viewable(probe.window); }));
}

struct MonitorCase {
    const char* name;
    Box monitor;  // the primary monitor's place on the 1280 by 1024 screen
};

void PrintTo(const MonitorCase& c, std::ostream* os) { *os << c.name; }

class X11PrimaryMonitor : public ::testing::TestWithParam<MonitorCase> {};

// Without a window manager the work area is the primary monitor itself.
TEST_P(X11PrimaryMonitor, TheLauncherIsCentredOnIt) {
    XSession x({""});
    int event_base = 0, error_base = 0;
    ASSERT_TRUE(XRRQueryExtension(x.dpy(), &event_base, &error_base));
    XRRMonitorInfo* m = XRRAllocateMonitor(x.dpy(), 0);
    ASSERT_NE(m, nullptr);
    m->name = XInternAtom(x.dpy(), "E2E-PRIMARY", False);
    m->primary = True;
    m->automatic = False;
    const Box b = GetParam().monitor;
    m->x = b.x;
    m->y = b.y;
    m->width = b.width;
    m->height = b.height;
    m->mwidth = b.width / 4;
    m->mheight = b.height / 4;
    XRRSetMonitor(x.dpy(), DefaultRootWindow(x.dpy()), m);
    XFree(m);
    XSync(x.dpy(), False);

    Client launcher(x, {LAUNCHER}, "launcher");
    ASSERT_NE(launcher.window, None);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(launcher.window); }));
    const Box g = x.Geometry(launcher.window);
    // Centred as the core centres: the middle of the area less half the
    // window, each halving truncated.
    EXPECT_EQ(g.x, (b.x + b.x + b.width) / 2 - kWidth / 2);
    EXPECT_EQ(g.y, (b.y + b.y + b.height) / 2 - kHeight / 2);
    EXPECT_EQ(g.width, kWidth);
    EXPECT_EQ(g.height, kHeight);
    x.RequestClose(launcher.window);
    EXPECT_EQ(launcher.process->WaitExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Monitors, X11PrimaryMonitor,
                         ::testing::Values(MonitorCase{"right_half", {640, 0, 640, 1024}},
                                           MonitorCase{"lower_right_odd", {501, 333, 777, 691}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LauncherOnX11Desktop, ASecondLauncherProcessShowsAnIndependentWindow) {
    XSession x({"openbox"});
    Client first(x, {LAUNCHER}, "launcher");
    ASSERT_NE(first.window, None);
    // Each launcher asks for the keyboard once its window shows, which
    // under load can be well after it is viewable: once each has had it,
    // no late request moves it while the keys below are pressed.
    ASSERT_TRUE(x.WaitForFocus(first.window));
    Client second(x, {LAUNCHER}, "launcher", {}, first.window);
    ASSERT_NE(second.window, None);
    ASSERT_TRUE(x.WaitForFocus(second.window));
    EXPECT_NE(first.window, second.window);
    EXPECT_EQ(x.TransientFor(second.window), None);
    EXPECT_EQ(x.Geometry(first.window).x, x.Geometry(second.window).x) << "each centred by itself";
    // Escape in the second ends only the second.
    XSetInputFocus(x.dpy(), second.window, RevertToParent, CurrentTime);
    XSync(x.dpy(), False);
    x.Tap(XK_Escape);
    EXPECT_EQ(second.process->WaitExit(10s), 0);
    EXPECT_FALSE(first.process->WaitExit(300ms).has_value()) << "the first launcher ended too";
    EXPECT_TRUE(x.Viewable(first.window));
    XSetInputFocus(x.dpy(), first.window, RevertToParent, CurrentTime);
    XSync(x.dpy(), False);
    x.Tap(XK_Escape);
    EXPECT_EQ(first.process->WaitExit(10s), 0);
}

// Every file under `root`, with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> Files(const std::string& root) {
    std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        struct stat st {};
        if (lstat(e.path().c_str(), &st) != 0) continue;
        out[e.path()] = {static_cast<std::uintmax_t>(st.st_size),
                         static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return out;
}

// Names in /tmp that start with `prefix` (the launcher's own file name,
// which a profile or a cache of its own would carry), in any letter case.
std::set<std::string> TmpNamesStartingWith(const std::string& prefix) {
    std::set<std::string> out;
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const auto& e : std::filesystem::directory_iterator("/tmp")) {
        const std::string name = e.path().filename();
        if (lower(name).rfind(lower(prefix), 0) == 0) out.insert(name);
    }
    return out;
}

TEST(LauncherOnX11Desktop, AfterHoverF1AndEscapeNoFileIsNewOrChangedAnywhere) {
    XSession x({"openbox"});
    char base[] = "/tmp/e2e-nothing-written-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string root = base;
    const std::string name = "Korva" + root.substr(root.size() - 6);  // the executable's own name
    const std::vector<std::string> folders = {"home",    "cache", "config", "data",  "state",
                                              "runtime", "tmp",   "work",   "medium"};
    for (const std::string& f : folders) std::filesystem::create_directories(root + "/" + f);
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    const std::string exe = root + "/medium/" + name;
    std::filesystem::copy_file(LAUNCHER, exe);
    const auto before = Files(root);
    const std::set<std::string> tmpBefore = TmpNamesStartingWith(name);

    Client launcher(
        x, {"/usr/bin/env", "-C", root + "/work", exe}, name,
        {"HOME=" + root + "/home", "XDG_CACHE_HOME=" + root + "/cache", "XDG_CONFIG_HOME=" + root + "/config",
         "XDG_DATA_HOME=" + root + "/data", "XDG_STATE_HOME=" + root + "/state", "XDG_RUNTIME_DIR=" + root + "/runtime",
         "TMPDIR=" + root + "/tmp"});
    ASSERT_NE(launcher.window, None);
    const Box g = x.Geometry(launcher.window);
    x.MoveTo(g.x + 1 + 350, g.y + 1 + 130);  // over Install
    x.MoveTo(g.x + 1 + 100, g.y + 1 + 100);
    x.MoveTo(g.x + 1 + 350, g.y + 1 + 250);  // over Exit
    XSetInputFocus(x.dpy(), launcher.window, RevertToParent, CurrentTime);
    XSync(x.dpy(), False);
    x.Tap(XK_F1);  // the box draws text: the fonts are read by now
    const Window box = x.FindClient(name, launcher.window);
    ASSERT_NE(box, None) << launcher.process->Errors();
    XSetInputFocus(x.dpy(), box, RevertToParent, CurrentTime);
    ASSERT_TRUE(x.WaitForFocus(box));
    x.Tap(XK_Return);
    ASSERT_TRUE(WaitUntil([&] { return !x.Viewable(box); }));
    // The window manager hands the focus on when the box goes; the key is
    // pressed once the launcher holds it, not while that hand-over runs.
    XSetInputFocus(x.dpy(), launcher.window, RevertToParent, CurrentTime);
    ASSERT_TRUE(x.WaitForFocus(launcher.window));
    x.Tap(XK_Escape);
    ASSERT_EQ(launcher.process->WaitExit(10s), 0) << launcher.process->Errors();

    const auto after = Files(root);
    for (const auto& [path, stamp] : after) {
        auto it = before.find(path);
        if (it == before.end()) {
            ADD_FAILURE() << "new: " << path;
        } else {
            EXPECT_EQ(it->second, stamp) << "changed: " << path;
        }
    }
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(TmpNamesStartingWith(name), tmpBefore) << "something named for the launcher appeared in /tmp";
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace e2e
