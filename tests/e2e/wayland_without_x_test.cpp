// The built launcher on a Wayland desktop that runs no Xwayland: weston
// (its headless backend) without X support, DISPLAY unset as the desktop
// leaves it, WAYLAND_DISPLAY naming the compositor. The launcher cannot
// show; it says in one line that the desktop's X support is missing.
#include <gtest/gtest.h>

#include "child_process.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(LauncherOnWaylandWithoutXwayland, SaysOnOneLineThatTheDesktopsXSupportIsMissing) {
    char runtime[] = "/tmp/e2e-wayland-noX-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);  // 0700, as XDG_RUNTIME_DIR must be
    const fs::path dir = runtime;
    ChildProcess weston({"weston", "--backend=headless-backend.so", "--no-config", "--socket=wayland-e2e",
                         "--idle-time=0", "--log=" + (dir / "weston.log").string()},
                        {"XDG_RUNTIME_DIR=" + dir.string(), "DISPLAY", "WAYLAND_DISPLAY"});
    bool listening = false;
    for (int i = 0; i < 1000 && !listening; ++i) {
        listening = fs::exists(dir / "wayland-e2e");
        if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(listening) << "weston did not start";

    ChildProcess launcher({LAUNCHER}, {"DISPLAY", "WAYLAND_DISPLAY=wayland-e2e", "XDG_RUNTIME_DIR=" + dir.string()});
    const auto status = launcher.WaitExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    const std::string errors = launcher.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("launcher: cannot open display", 0), 0u) << errors;
    EXPECT_NE(errors.find("Wayland desktop"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Xwayland"), std::string::npos) << errors;

    weston.Signal(SIGTERM);
    weston.WaitExit(10s);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace e2e
