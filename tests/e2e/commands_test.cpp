// The commands of the built launcher on a real X server with a window
// manager, driven by XTest, on a medium in a temporary folder (autorun.inf
// at its root, the launcher in kits/disk1): Setup starts detached and the
// launcher ends; Patch alone starts and the launcher stays, once per press
// however long the key is held, not for a key held since before the window
// and once for a double-click; neither gives the modal not-found box; a
// KORVA window of another program in any state makes Install refuse; B
// hands the medium root to the desktop's file-manager opener; a Setup that
// cannot start is reported. Setup and Patch are a recorder that appends a line per start to
// a file outside the medium; the opener is a script on PATH doing the same.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "x_session.h"

#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Client pixels of the middle of each painted button at 96 DPI.
constexpr int kInstallX = 380, kInstallY = 136;
constexpr int kExitX = 386, kExitY = 251;

class Medium {
public:
    Medium() {
        char pattern[] = "/tmp/e2e-medium-XXXXXX";
        if (!mkdtemp(pattern)) ADD_FAILURE() << "no temporary folder";
        root_ = pattern;
        medium_ = root_ / "medium";
        fs::create_directories(medium_ / "kits" / "disk1");
        fs::create_directories(root_ / "bin");
        std::ofstream(medium_ / "autorun.inf") << "[autorun]\n";
        fs::copy_file(LAUNCHER, medium_ / "kits" / "disk1" / "launcher");
        std::ofstream(root_ / "bin" / "xdg-open") << "#!/bin/sh\necho \"open $*\" >> \"$E2E_RECORD\"\n";
        chmod((root_ / "bin" / "xdg-open").c_str(), 0755);
    }
    ~Medium() {
        for (const std::string& line : Records()) {  // programs still waiting
            const std::size_t at = line.find(" pid=");
            if (at != std::string::npos) kill(std::atoi(line.c_str() + at + 5), SIGKILL);
        }
        fs::remove_all(root_);
    }

    // A program on the medium: the recorder.
    void AddProgram(const std::string& name) { fs::copy_file(RECORDER, medium_ / name); }
    // A file that claims to be a program but is none this system can run.
    void AddBrokenProgram(const std::string& name) {
        std::ofstream(medium_ / name, std::ios::binary) << std::string(
                                                               "\x7f"
                                                               "ELF\x02\x01\x01",
                                                               7)
                                                        << std::string(64, '\0');
        chmod((medium_ / name).c_str(), 0755);
    }

    // The launcher started from the medium on `x`, its window shown and
    // holding the keyboard.
    std::unique_ptr<ChildProcess> Start(XSession& x, Window* window) {
        std::vector<std::string> env = x.Env();
        env.push_back("E2E_RECORD=" + (root_ / "record").string());
        env.push_back("PATH=" + (root_ / "bin").string() + ":" + std::getenv("PATH"));
        auto process = std::make_unique<ChildProcess>(
            std::vector<std::string>{(medium_ / "kits" / "disk1" / "launcher").string()}, env);
        *window = x.FindClient("launcher");
        EXPECT_NE(*window, None) << process->Errors();
        EXPECT_TRUE(x.WaitForFocus(*window)) << "the launcher did not get the keyboard";
        return process;
    }

    // The lines recorded so far, each "start NAME pid=... sid=... ppid=...
    // fds=... cwd=..." or "open FOLDER".
    std::vector<std::string> Records() const {
        std::vector<std::string> lines;
        std::ifstream in(root_ / "record");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Waits up to 10 s for `count` records.
    bool WaitForRecords(std::size_t count) const {
        return WaitUntil([&] { return Records().size() >= count; });
    }
    std::vector<std::string> Starts() const {
        std::vector<std::string> names;
        for (const std::string& line : Records()) {
            std::istringstream words(line);
            std::string verb, name;
            words >> verb >> name;
            names.push_back(verb + " " + name);
        }
        return names;
    }

    const fs::path& root() const { return medium_; }

private:
    fs::path root_;
    fs::path medium_;
};

// The value of `key=` in a record line.
std::string Field(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

void PointAt(XSession& x, Window window, int cx, int cy) {
    const Box g = x.Geometry(window);
    x.MoveTo(g.x + 1 + cx, g.y + 1 + cy);
}

// Nothing more happens within half a second.
void Settle(ChildProcess& process) { process.WaitForLine("never", 500ms); }

TEST(CommandsOnX11, InstallStartsSetupDetachedAndTheLauncherEnds) {
    XSession x({"openbox"});
    Medium medium;
    medium.AddProgram("Setup");
    medium.AddProgram("Patch");
    Window window = None;
    auto launcher = medium.Start(x, &window);
    x.Tap(XK_i);
    EXPECT_EQ(launcher->WaitExit(10s), 0);
    ASSERT_TRUE(medium.WaitForRecords(1));
    Settle(*launcher);
    const std::vector<std::string> records = medium.Records();
    ASSERT_EQ(medium.Starts(), std::vector<std::string>{"start Setup"}) << "Patch is not tried";
    const std::string& setup = records[0];
    const int pid = std::atoi(Field(setup, "pid").c_str());
    EXPECT_NE(Field(setup, "sid"), std::to_string(getsid(0))) << "a session of its own: " << setup;
    EXPECT_EQ(Field(setup, "fds"), "0,1,2") << "only the standard streams";
    EXPECT_EQ(kill(pid, 0), 0) << "Setup outlives the launcher";
}

TEST(CommandsOnX11, PatchAloneStartsOncePerPressWithEveryInstallKeyAndTheLauncherStays) {
    XSession x({"openbox"});
    Medium medium;
    medium.AddProgram("Patch");
    Window window = None;
    auto launcher = medium.Start(x, &window);
    x.Tap(XK_KP_Enter);
    ASSERT_TRUE(medium.WaitForRecords(1));
    x.Tap(XK_Return);
    ASSERT_TRUE(medium.WaitForRecords(2));
    x.Tap(XK_Caps_Lock);  // Caps Lock on: i is still Install
    x.Tap(XK_i);
    x.Tap(XK_Caps_Lock);
    ASSERT_TRUE(medium.WaitForRecords(3));
    // Held for a second: the server repeats the key, and only the first
    // press starts Patch.
    x.Key(XK_i, true);
    usleep(1200 * 1000);
    x.Key(XK_i, false);
    ASSERT_TRUE(medium.WaitForRecords(4));
    Settle(*launcher);
    EXPECT_EQ(medium.Starts(), (std::vector<std::string>{"start Patch", "start Patch", "start Patch", "start Patch"}));
    EXPECT_FALSE(launcher->WaitExit(0ms).has_value()) << "the launcher ended";
    EXPECT_TRUE(x.Viewable(window));
    x.Tap(XK_Escape);
    EXPECT_EQ(launcher->WaitExit(10s), 0);
}

TEST(CommandsOnX11, NeitherShowsTheModalNotFoundBoxAndExitWaitsForIt) {
    XSession x({"openbox"});
    Medium medium;
    Window window = None;
    auto launcher = medium.Start(x, &window);
    PointAt(x, window, kInstallX, kInstallY);
    x.Click(1);
    const Window box = x.FindClient("launcher", window);
    ASSERT_NE(box, None) << launcher->Errors();
    EXPECT_EQ(x.Text(box, "_NET_WM_NAME"), "launcher");  // the application name
    EXPECT_EQ(x.TransientFor(box), window);
    // A click on Exit, where the box leaves it uncovered, does nothing.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(x.dpy(), box, &root, &parent, &children, &count);
    if (children) XFree(children);
    const Box g = x.Geometry(window);
    const Box frame = x.Geometry(parent);
    const int below = frame.y + frame.height - (g.y + 1);  // the first client row under the box
    ASSERT_LT(below, 271) << "the box covers Exit";
    PointAt(x, window, kExitX, std::max(kExitY, below + 2));
    x.Click(1);
    Settle(*launcher);
    EXPECT_FALSE(launcher->WaitExit(0ms).has_value()) << "Exit worked through the box";
    EXPECT_TRUE(x.Viewable(box));
    XSetInputFocus(x.dpy(), box, RevertToParent, CurrentTime);
    x.Tap(XK_Return);
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(box); }));
    EXPECT_TRUE(medium.Records().empty());
    PointAt(x, window, kExitX, kExitY);
    x.Click(1);
    EXPECT_EQ(launcher->WaitExit(10s), 0) << "Exit after the box";
}

// A KORVA window in every state a program can leave it in, under window
// managers that reparent their clients into frames and under none; with an
// instance name longer than a short read of WM_CLASS holds, nested three
// frames deep, and below more windows than a look of 8,192 would see.
struct KorvaCase {
    const char* state;  // korva_window's argument
    const char* window_manager;
};

void PrintTo(const KorvaCase& c, std::ostream* os) {
    *os << c.state << " under " << (*c.window_manager ? c.window_manager : "no window manager");
}

std::string KorvaCaseName(const KorvaCase& c) {
    std::string name = std::string(c.state) + "_" + (*c.window_manager ? c.window_manager : "no_manager");
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class KorvaWindowOnX11 : public ::testing::TestWithParam<KorvaCase> {};

TEST_P(KorvaWindowOnX11, MakesInstallRefuseWhateverItsState) {
    XSession x({GetParam().window_manager});
    ChildProcess korva({KORVA_WINDOW, GetParam().state}, x.Env());
    ASSERT_TRUE(korva.WaitForLine("ready", 10s)) << korva.Errors();
    Medium medium;
    medium.AddProgram("Setup");
    Window window = None;
    auto launcher = medium.Start(x, &window);
    x.Tap(XK_i);
    const Window box = x.FindClient("launcher", window);
    ASSERT_NE(box, None) << "no refusal; records: " << medium.Records().size();
    EXPECT_EQ(x.TransientFor(box), window);
    Settle(*launcher);
    EXPECT_TRUE(medium.Records().empty()) << "Setup was started";
    EXPECT_FALSE(launcher->WaitExit(0ms).has_value());
}

INSTANTIATE_TEST_SUITE_P(States, KorvaWindowOnX11,
                         ::testing::Values(KorvaCase{"mapped", "openbox"}, KorvaCase{"iconic", "openbox"},
                                           KorvaCase{"unmapped", "openbox"}, KorvaCase{"override-redirect", "openbox"},
                                           KorvaCase{"withdrawn", "openbox"}, KorvaCase{"mapped", "icewm"},
                                           KorvaCase{"iconic", "icewm"}, KorvaCase{"unmapped", "icewm"},
                                           KorvaCase{"mapped", ""}, KorvaCase{"long-instance", "openbox"},
                                           KorvaCase{"long-instance", ""}, KorvaCase{"nested", "openbox"},
                                           KorvaCase{"nested", ""}, KorvaCase{"under-many", "icewm"},
                                           KorvaCase{"under-many", ""}),
                         [](const auto& test) { return KorvaCaseName(test.param); });

// Another program's child window of class KORVA is no KORVA running: with
// or without a window manager, Install starts Setup.
class KorvaChildWindowOnX11 : public ::testing::TestWithParam<const char*> {};

TEST_P(KorvaChildWindowOnX11, LetsInstallStartSetup) {
    XSession x({GetParam()});
    ChildProcess korva({KORVA_WINDOW, "child"}, x.Env());
    ASSERT_TRUE(korva.WaitForLine("ready", 10s)) << korva.Errors();
    Medium medium;
    medium.AddProgram("Setup");
    Window window = None;
    auto launcher = medium.Start(x, &window);
    x.Tap(XK_i);
    ASSERT_TRUE(medium.WaitForRecords(1)) << launcher->Errors();
    EXPECT_EQ(medium.Starts(), std::vector<std::string>{"start Setup"});
    EXPECT_EQ(launcher->WaitExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, KorvaChildWindowOnX11, ::testing::Values("", "openbox", "icewm"),
                         [](const auto& test) {
                             return *test.param ? std::string(test.param) : std::string("no_manager");
                         });

// A key that was already down when the launcher got the keyboard (pressed
// in the file manager that started it, say) is held, not pressed: its
// repeats start nothing, and its release neither. A press after it works.
struct HeldKeyCase {
    const char* name;
    unsigned long keysym;
    const char* record;  // how what a press of it records begins
};

void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }

class HeldKeyOnX11 : public ::testing::TestWithParam<HeldKeyCase> {};

TEST_P(HeldKeyOnX11, DownBeforeTheWindowMappedStartsNothing) {
    XSession x({"openbox"});
    Medium medium;
    medium.AddProgram("Patch");
    x.Key(GetParam().keysym, true);
    Window window = None;
    auto launcher = medium.Start(x, &window);
    // Long enough for the server to repeat the key a good many times.
    usleep(1000 * 1000);
    x.Key(GetParam().keysym, false);
    Settle(*launcher);
    EXPECT_TRUE(medium.Records().empty()) << "started: " << medium.Records()[0];
    x.Tap(GetParam().keysym);
    ASSERT_TRUE(medium.WaitForRecords(1)) << "a press after the release started nothing";
    const std::vector<std::string> records = medium.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rfind(GetParam().record, 0), 0u) << records[0];
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeyOnX11,
                         ::testing::Values(HeldKeyCase{"Return", XK_Return, "start Patch"},
                                           HeldKeyCase{"KP_Enter", XK_KP_Enter, "start Patch"},
                                           HeldKeyCase{"i", XK_i, "start Patch"}, HeldKeyCase{"b", XK_b, "open "}),
                         [](const auto& test) { return std::string(test.param.name); });

// The second click of a double-click is a double-click, which the launcher
// does not take as a press: it starts Patch once; two clicks further apart
// than the double-click time start it twice.
TEST(CommandsOnX11, ADoubleClickOnInstallStartsOnceTwoSlowClicksTwice) {
    XSession x({"openbox"});
    Medium medium;
    medium.AddProgram("Patch");
    Window window = None;
    auto launcher = medium.Start(x, &window);
    PointAt(x, window, kInstallX, kInstallY);
    x.Click(1);
    usleep(60 * 1000);
    x.Click(1);
    ASSERT_TRUE(medium.WaitForRecords(1));
    Settle(*launcher);
    EXPECT_EQ(medium.Records().size(), 1u) << "the double-click started Patch twice";
    usleep(600 * 1000);  // beyond the double-click time of the last press
    x.Click(1);
    usleep(700 * 1000);
    x.Click(1);
    ASSERT_TRUE(medium.WaitForRecords(3));
    Settle(*launcher);
    EXPECT_EQ(medium.Starts(), (std::vector<std::string>{"start Patch", "start Patch", "start Patch"}));
}

TEST(CommandsOnX11, BrowseHandsTheMediumRootToTheFileManagerAndEnds) {
    XSession x({"openbox"});
    Medium medium;
    Window window = None;
    auto launcher = medium.Start(x, &window);
    x.Tap(XK_b);
    EXPECT_EQ(launcher->WaitExit(10s), 0);
    ASSERT_TRUE(medium.WaitForRecords(1));
    EXPECT_EQ(medium.Records(), std::vector<std::string>{"open " + medium.root().string()});
}

TEST(CommandsOnX11, ASetupThatCannotStartIsReportedAndTheLauncherStays) {
    XSession x({"openbox"});
    Medium medium;
    medium.AddBrokenProgram("Setup");
    medium.AddProgram("Patch");
    Window window = None;
    auto launcher = medium.Start(x, &window);
    x.Tap(XK_i);
    const Window box = x.FindClient("launcher", window);
    ASSERT_NE(box, None) << launcher->Errors();
    EXPECT_EQ(x.TransientFor(box), window);
    Settle(*launcher);
    EXPECT_TRUE(medium.Records().empty()) << "Patch was started instead";
    EXPECT_FALSE(launcher->WaitExit(0ms).has_value());
    XSetInputFocus(x.dpy(), box, RevertToParent, CurrentTime);
    x.Tap(XK_Return);
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(box); }));
    PointAt(x, window, kExitX, kExitY);
    x.Click(1);
    EXPECT_EQ(launcher->WaitExit(10s), 0) << "Exit after the box";
}

}  // namespace
}  // namespace e2e
