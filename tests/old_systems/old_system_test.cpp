// The medium's portable launcher (scripts/build-portable.sh) in a Debian 11
// root, glibc 2.31, that holds only libc6, libx11-6 and libxext6 with what
// they depend on (make_old_system_root.sh), on a real X server: started
// from the medium there, it shows the plain picture, lights Install under
// the pointer, and Install starts the medium's demo Setup (built the same
// way), whose box appears while the launcher ends. The x86-64 programs run
// directly; the aarch64 ones run under qemu-user in an aarch64 root, where
// the launcher starts Setup as on an aarch64 machine (machine_root.cpp).
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "launcher_size.h"
#include "startup_picture.h"
#include "x_session.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = test_support::kLauncherWidth;
constexpr int kHeight = test_support::kLauncherHeight;
constexpr Box kInstall{303, 117, 159, 39};  // client pixels of the painted button

bench::Picture LoadPicture(const char* name) {
    std::ifstream file(std::string(RES_DIR) + "/" + name, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    return bench::DecodeBmp8(bytes.data(), bytes.size());
}

// Waits for a client window of `instance` for up to `timeout`: an emulated
// program on a busy machine takes longer than FindClient's own wait.
Window FindSlowClient(XSession& x, const std::string& instance, ChildProcess& process, Window except = None,
                      std::chrono::seconds timeout = 60s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        const Window found = x.FindClient(instance, except);
        if (found != None) return found;
        if (process.WaitExit(0ms).has_value()) break;
    }
    return None;
}

// The root, with the medium on it, made afresh in a folder removed with the
// object.
struct OldSystemRoot {
    explicit OldSystemRoot(const std::string& machine) {
        char dir[] = "/tmp/e2e-old-system-XXXXXX";
        if (!mkdtemp(dir)) return;
        path = dir;
        const std::string built = std::string(PORTABLE_DIR) + "/" + machine;
        ChildProcess make(
            {"bash", MAKE_OLD_SYSTEM_ROOT, machine, path, built + "/app/launcher", built + "/demo/demo_setup"}, {});
        // The first run downloads the packages.
        ok = make.WaitExit(300s) == 0;
        if (!ok) ADD_FAILURE() << "make_old_system_root.sh failed:\n" << make.Errors();
    }
    ~OldSystemRoot() {
        if (!path.empty()) fs::remove_all(path);
    }
    std::string path;
    bool ok = false;
};

struct Machine {
    const char* name;
    bool emulated;
};

void PrintTo(const Machine& machine, std::ostream* out) { *out << machine.name; }

class OldSystem : public ::testing::TestWithParam<Machine> {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "a private root needs root";
    }
};

// True once the client area of `window` shows `picture` (inside its
// 1-pixel border).
bool Shows(XSession& x, Window window, const bench::Picture& picture) {
    return WaitUntil(
        [&] {
            const std::vector<std::uint32_t> pixels = x.Capture(x.Geometry(window));
            if (pixels.size() != static_cast<std::size_t>(kWidth) * kHeight) return false;
            for (int y = 0; y < picture.height; ++y)
                for (int px = 0; px < picture.width; ++px)
                    if (pixels[static_cast<std::size_t>(1 + y) * kWidth + 1 + px] !=
                        picture.pixels[static_cast<std::size_t>(y) * picture.width + px])
                        return false;
            return true;
        },
        30s);
}

TEST_P(OldSystem, TheLauncherFromTheMediumShowsLightsInstallAndInstallStartsTheDemoSetup) {
    const Machine machine = GetParam();
    OldSystemRoot root(machine.name);
    ASSERT_TRUE(root.ok);
    XSession x({"openbox"});
    std::vector<std::string> argv{MACHINE_ROOT, root.path};
    if (machine.emulated) argv.push_back(QEMU_AARCH64);
    argv.insert(argv.end(), {"--", std::string("/medium/kits/disk1/") + machine.name + "/launcher"});
    ChildProcess launcher(argv, {x.Env()[0], "HOME=/tmp", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XAUTHORITY"});

    const Window window = FindSlowClient(x, "launcher", launcher);
    ASSERT_NE(window, None) << "no launcher window; errors:\n" << launcher.Errors();
    EXPECT_TRUE(Shows(x, window, LoadPicture("menu_normal.bmp")));
    const Box g = x.Geometry(window);
    x.MoveTo(g.x + 1 + kInstall.x + kInstall.width / 2, g.y + 1 + kInstall.y + kInstall.height / 2);
    EXPECT_TRUE(Shows(x, window, LoadPicture("menu_install.bmp")));

    x.Click(1);
    EXPECT_EQ(launcher.WaitExit(60s), 0) << "the launcher did not end:\n" << launcher.Errors();
    // The demo Setup's box: a program of the layer named after its file.
    const Window setup = FindSlowClient(x, "Setup", launcher);
    ASSERT_NE(setup, None) << "no window of the demo Setup";
    EXPECT_EQ(x.Text(setup, "_NET_WM_NAME"), "KORVA Setup (demo)");
    std::printf("%s launcher in a Debian 11 root%s: shown, Install lit, the demo Setup started\n", machine.name,
                machine.emulated ? " under qemu-user" : "");
}

INSTANTIATE_TEST_SUITE_P(Machines, OldSystem, ::testing::Values(Machine{"x86_64", false}, Machine{"aarch64", true}),
                         [](const ::testing::TestParamInfo<Machine>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace e2e
