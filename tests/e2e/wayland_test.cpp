// The built launcher in a Wayland session, as most desktops now run it:
// weston with Xwayland, the launcher an X client of Xwayland. weston runs
// its nested x11 backend inside a private Xvfb, which gives it a real seat:
// XTest input on the Xvfb is the compositor's pointer, and the Xvfb shows
// what the compositor composed. On that session the launcher shows centred
// with the plain picture, a move over Install lights it and shows the hand,
// a click on Install starts Setup, one on Browse hands the medium to the
// file-manager opener, and the compositor killed ends the launcher with
// one line. (weston's headless backend is no help here: an XTest pointer
// move crashes its Xwayland.)
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "launcher_size.h"
#include "startup_picture.h"
#include "x_session.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kOutputWidth = 1024;
constexpr int kOutputHeight = 768;
constexpr int kWidth = test_support::kLauncherWidth;  // the launcher's window
constexpr int kHeight = test_support::kLauncherHeight;
// Client pixels of the middle of two painted buttons.
constexpr int kInstallX = 380, kInstallY = 136;
constexpr int kBrowseX = 380, kBrowseY = 195;

bench::Picture LoadPicture(const std::string& name) {
    std::ifstream file(std::string(RES_DIR) + "/" + name, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    return bench::DecodeBmp8(bytes.data(), bytes.size());
}

// weston on a private Xvfb with Xwayland, and the test's connections to
// both servers: `outer` (the Xvfb: the compositor's seat and screen) and
// `xwayland` (where X clients go).
class WaylandSession {
public:
    WaylandSession() : outer_(XSession::Options{}) {
        char runtime[] = "/tmp/e2e-wayland-XXXXXX";
        if (!mkdtemp(runtime)) throw std::runtime_error("mkdtemp");
        runtime_ = runtime;  // mkdtemp makes it 0700, as XDG_RUNTIME_DIR must be
        std::vector<std::string> env = outer_.Env();
        env.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
        env.push_back("WAYLAND_DISPLAY");
        compositor_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"weston", "--backend=x11-backend.so", "--xwayland", "--no-config",
                                     "--socket=wayland-e2e", "--idle-time=0", "--width=" + std::to_string(kOutputWidth),
                                     "--height=" + std::to_string(kOutputHeight),
                                     "--log=" + (runtime_ / "weston.log").string()},
            env);
        // weston opens the X display for Xwayland before it starts it, and
        // says which; Xwayland starts on the first client.
        std::string display;
        const std::regex listening("xserver listening on display (:[0-9]+)");
        WaitUntil(
            [&] {
                std::smatch m;
                const std::string log = Log();
                if (std::regex_search(log, m, listening)) display = m[1];
                return !display.empty() || compositor_->WaitExit(0ms).has_value();
            },
            20s);
        if (display.empty()) throw std::runtime_error("weston started no Xwayland:\n" + Log());
        xwayland_ = XSession::AttachTo(display);
        // The desktop shell, a client of its own, draws the background once
        // it runs; until then weston's output is black.
        if (!WaitUntil([&] { return outer_.Pixel(kOutputWidth - 5, kOutputHeight - 5) != 0; }, 20s)) {
            throw std::runtime_error("weston showed no desktop:\n" + Log());
        }
        // The nested backend takes the pointer from the Enter of its output
        // window, which a window mapped under the pointer may not get: until
        // the pointer enters, weston keeps its own at 0,0 and moves nothing.
        // The pointer comes in from outside, as a user's does, and rests in
        // the output's corner, away from where windows appear.
        outer_.MoveTo(kOutputWidth + 50, kOutputHeight + 50);
        outer_.MoveTo(kOutputWidth - 5, kOutputHeight - 5);
    }
    ~WaylandSession() {
        xwayland_.reset();
        if (compositor_) {
            compositor_->Signal(SIGTERM);
            compositor_->WaitExit(10s);
        }
        std::error_code ignored;
        fs::remove_all(runtime_, ignored);
    }

    XSession& outer() { return outer_; }
    XSession& xwayland() { return *xwayland_; }
    std::string Log() const {
        std::ifstream in(runtime_ / "weston.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Kills the compositor, as a crash would; Xwayland goes with it.
    void KillCompositor() {
        xwayland_.reset();  // the test's own connection first, or Xlib would end the test
        compositor_->Signal(SIGKILL);
        compositor_->WaitExit(10s);
    }

private:
    XSession outer_;
    fs::path runtime_;
    std::unique_ptr<ChildProcess> compositor_;
    std::unique_ptr<XSession> xwayland_;
};

// A medium in a temporary folder: autorun.inf at its root, the launcher in
// kits/disk1, the recorder as Setup; the file-manager opener is a script on
// PATH. Both append a line per start to a file outside the medium.
class Medium {
public:
    Medium() {
        char pattern[] = "/tmp/e2e-medium-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
        root_ = pattern;
        fs::create_directories(root_ / "medium" / "kits" / "disk1");
        fs::create_directories(root_ / "bin");
        std::ofstream(root_ / "medium" / "autorun.inf") << "[autorun]\n";
        fs::copy_file(LAUNCHER, root_ / "medium" / "kits" / "disk1" / "launcher");
        fs::copy_file(RECORDER, root_ / "medium" / "Setup");
        std::ofstream(root_ / "bin" / "xdg-open") << "#!/bin/sh\necho \"open $*\" >> \"$E2E_RECORD\"\n";
        chmod((root_ / "bin" / "xdg-open").c_str(), 0755);
    }
    ~Medium() {
        for (const std::string& line : Records()) {  // a Setup still waiting
            const std::size_t at = line.find(" pid=");
            if (at != std::string::npos) kill(std::atoi(line.c_str() + at + 5), SIGKILL);
        }
        fs::remove_all(root_);
    }
    std::unique_ptr<ChildProcess> Start(XSession& x) {
        std::vector<std::string> env = x.Env();
        env.push_back("E2E_RECORD=" + (root_ / "record").string());
        env.push_back("PATH=" + (root_ / "bin").string() + ":" + std::getenv("PATH"));
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{(root_ / "medium" / "kits" / "disk1" / "launcher").string()}, env);
    }
    // The lines recorded: "start Setup pid=...", "open FOLDER".
    std::vector<std::string> Records() const {
        std::vector<std::string> lines;
        std::ifstream in(root_ / "record");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Their verbs and first words: "start Setup".
    std::vector<std::string> Starts() const {
        std::vector<std::string> out;
        for (const std::string& line : Records()) {
            std::istringstream words(line);
            std::string verb, name;
            words >> verb >> name;
            out.push_back(verb + " " + name);
        }
        return out;
    }
    std::string root() const { return (root_ / "medium").string(); }

private:
    fs::path root_;
};

// The launcher on the session: its window on Xwayland, and where the
// compositor shows it on the outer screen (weston's output window sits at
// the outer screen's origin, one output pixel a screen pixel).
struct Launcher {
    Launcher(WaylandSession& s, Medium& medium) : session(s), process(medium.Start(s.xwayland())) {
        window = s.xwayland().FindClient("launcher");
        if (window == None) {
            process->WaitExit(100ms);
            ADD_FAILURE() << "no launcher window; errors:\n" << process->Errors() << "\nweston:\n" << s.Log();
        }
    }
    Box Frame() { return session.xwayland().Geometry(window); }
    void PointAt(int cx, int cy) {
        const Box g = Frame();
        session.outer().MoveTo(g.x + 1 + cx, g.y + 1 + cy);
    }
    // True once the outer screen shows `picture` in the launcher's client
    // area (below its 1-pixel border), waiting up to 10 s; rows from
    // `skip_from` on are not compared (where the pointer's sprite is).
    bool Shows(const bench::Picture& picture, int skip_from = 360) {
        std::string mismatch;
        const bool ok = WaitUntil([&] {
            const Box g = Frame();
            const std::vector<std::uint32_t> pixels = session.outer().Capture({g.x + 1, g.y + 1, 480, skip_from});
            if (pixels.size() != static_cast<std::size_t>(480) * skip_from) return false;
            for (int y = 0; y < skip_from; ++y) {
                for (int x = 0; x < 480; ++x) {
                    const std::uint32_t got = pixels[static_cast<std::size_t>(y) * 480 + x];
                    const std::uint32_t want = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
                    if (got != want) {
                        char text[96];
                        std::snprintf(text, sizeof text, "client pixel %d,%d is %06x, not %06x", x, y, got, want);
                        mismatch = text;
                        return false;
                    }
                }
            }
            return true;
        });
        if (!ok) ADD_FAILURE() << mismatch;
        return ok;
    }
    WaylandSession& session;
    std::unique_ptr<ChildProcess> process;
    Window window = None;
};

TEST(LauncherOnWayland, ShowsCentredHoverLightsInstallWithTheHandAndInstallStartsSetup) {
    WaylandSession session;
    Medium medium;
    Launcher launcher(session, medium);
    ASSERT_NE(launcher.window, None);
    // weston's window manager places the window's frame after it is mapped.
    const Box work = session.xwayland().WorkArea();
    Box g;
    EXPECT_TRUE(WaitUntil([&] {
        g = launcher.Frame();
        return g.width == kWidth && g.height == kHeight && std::abs(g.x - (work.x + (work.width - kWidth) / 2)) <= 1 &&
               std::abs(g.y - (work.y + (work.height - kHeight) / 2)) <= 1;
    })) << "not centred: "
        << g.width << " by " << g.height << " at " << g.x << "," << g.y;
    EXPECT_TRUE(launcher.Shows(LoadPicture("menu_normal.bmp")));

    launcher.PointAt(kInstallX, kInstallY);
    EXPECT_TRUE(launcher.Shows(LoadPicture("menu_install.bmp"), kInstallY - 2)) << "Install is not lit";
    EXPECT_TRUE(WaitUntil([&] {
        const CursorShot c = session.xwayland().Cursor();
        return c.width == 32 && c.height == 32 && c.xhot == 12 && c.yhot == 1;
    })) << "not the hand";

    session.outer().Click(1);
    EXPECT_EQ(launcher.process->WaitExit(10s), 0) << launcher.process->Errors();
    ASSERT_TRUE(WaitUntil([&] { return !medium.Records().empty(); }));
    EXPECT_EQ(medium.Starts(), std::vector<std::string>{"start Setup"});
}

TEST(LauncherOnWayland, BrowseHandsTheMediumToTheFileManagerOpener) {
    WaylandSession session;
    Medium medium;
    Launcher launcher(session, medium);
    ASSERT_NE(launcher.window, None);
    ASSERT_TRUE(launcher.Shows(LoadPicture("menu_normal.bmp")));
    launcher.PointAt(kBrowseX, kBrowseY);
    ASSERT_TRUE(launcher.Shows(LoadPicture("menu_browse.bmp"), kBrowseY - 2));
    session.outer().Click(1);
    EXPECT_EQ(launcher.process->WaitExit(10s), 0) << launcher.process->Errors();
    ASSERT_TRUE(WaitUntil([&] { return !medium.Records().empty(); }));
    EXPECT_EQ(medium.Records(), std::vector<std::string>{"open " + medium.root()});
}

TEST(LauncherOnWayland, TheCompositorKilledEndsTheLauncherWithOneLine) {
    WaylandSession session;
    Medium medium;
    Launcher launcher(session, medium);
    ASSERT_NE(launcher.window, None);
    ASSERT_TRUE(launcher.Shows(LoadPicture("menu_normal.bmp")));
    session.KillCompositor();
    EXPECT_EQ(launcher.process->WaitExit(10s), 1);
    const std::string errors = launcher.process->Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(medium.Records().empty());
}

}  // namespace
}  // namespace e2e
