// The launcher started from a disc that nothing of is in memory: a disc
// image served by bench/optical_drive (which logs every read that reaches
// the image) and mounted through fuseiso, each fresh, in a mount namespace
// of the test's own. What the image was asked for, mapped onto the
// launcher's pictures on it: the pictures of other languages are never
// read, the three lit ones are read while the launcher is idle after its
// first frame, and hovering over the buttons then reads nothing.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "e2e_launcher.h"
#include "elf_resources.h"
#include "resource_directory.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

std::vector<std::byte> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::byte> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

bool IsMountPoint(const fs::path& path) {
    struct stat here {
    }, parent{};
    return stat(path.c_str(), &here) == 0 && stat(path.parent_path().c_str(), &parent) == 0 &&
           here.st_dev != parent.st_dev;
}

// A byte range of the image, end exclusive.
struct Span {
    std::uint64_t begin = 0, end = 0;
};

// The reads the drive logged so far ("<ns> <offset> <size>" a line).
std::vector<Span> Reads(const fs::path& log) {
    std::vector<Span> reads;
    std::ifstream in(log);
    std::uint64_t t = 0, offset = 0, size = 0;
    while (in >> t >> offset >> size) reads.push_back({offset, offset + size});
    return reads;
}

bool Covered(const std::vector<Span>& reads, Span part) {
    std::vector<Span> sorted = reads;
    std::sort(sorted.begin(), sorted.end(), [](Span a, Span b) { return a.begin < b.begin; });
    std::uint64_t at = part.begin;
    for (const Span& r : sorted)
        if (r.begin <= at && r.end > at) at = r.end;
    return at >= part.end;
}

std::string MachineFolder() {
    struct utsname name {};
    uname(&name);
    return name.machine;
}

Strings DyingWithUs(Strings argv) {
    argv.insert(argv.begin(), {"setpriv", "--pdeathsig", "KILL"});
    return argv;
}

class ColdStartTest : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting media needs root";
        static const int namespace_error = [] {
            if (unshare(CLONE_NEWNS) != 0) return errno;
            return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
        }();
        ASSERT_EQ(namespace_error, 0) << "no private mount namespace: " << std::strerror(namespace_error);
        char pattern[] = "/tmp/e2e-cold-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top_ = pattern;
        x_ = std::make_unique<XSession>(XSession::Options{"openbox"});
    }
    void TearDown() override {
        launcher_.reset();
        for (const fs::path& point : {top_ / "mnt", top_ / "drive"})
            if (!top_.empty() && IsMountPoint(point) && umount2(point.c_str(), 0) != 0)
                umount2(point.c_str(), MNT_DETACH);
        daemons_.clear();
        x_.reset();
        std::error_code ignored;
        if (!top_.empty()) fs::remove_all(top_, ignored);
    }

    std::unique_ptr<ChildProcess> Daemon(Strings argv, const fs::path& point) {
        auto daemon = std::make_unique<ChildProcess>(DyingWithUs(std::move(argv)), Strings{});
        EXPECT_TRUE(WaitUntil([&] { return IsMountPoint(point); }, 20s)) << "nothing mounted on " << point << ":\n"
                                                                         << daemon->Errors();
        return daemon;
    }

    fs::path top_;
    std::unique_ptr<XSession> x_;
    std::vector<std::unique_ptr<ChildProcess>> daemons_;
    std::unique_ptr<Launcher> launcher_;
};

TEST_F(ColdStartTest, ReadsOnlyThePicturesItMayShowAndHoversWithoutTheDisc) {
    // The medium: its autostart files and the launcher, as a disc image.
    const fs::path medium = top_ / "medium", folder = medium / "kits" / "disk1" / MachineFolder();
    fs::create_directories(folder);
    fs::copy_file(std::string(DEMO_DIR) + "/autorun.sh", medium / "autorun.sh");
    fs::copy_file(std::string(DEMO_DIR) + "/autorun.inf", medium / "autorun.inf");
    fs::copy_file(LAUNCHER, folder / "launcher");
    const fs::path image = top_ / "disc.iso";
    ChildProcess xorriso(
        DyingWithUs({"xorriso", "-as", "mkisofs", "-quiet", "-r", "-J", "-V", "KORVA", "-o", image, medium}), {});
    ASSERT_EQ(xorriso.WaitExit(120s), 0) << xorriso.Errors();

    // Where each picture lies on the disc: the launcher's bytes in the
    // image, its .res in the launcher.
    const std::vector<std::byte> disc = ReadBytes(image), program = ReadBytes(LAUNCHER);
    ASSERT_GT(program.size(), 65536u);
    const auto found = std::search(disc.begin(), disc.end(), program.begin(), program.begin() + 65536);
    ASSERT_NE(found, disc.end()) << "the launcher is not stored whole on the disc";
    const std::uint64_t program_at = static_cast<std::uint64_t>(found - disc.begin());
    const auto res = resinfo::embedded_resources(program);
    ASSERT_TRUE(res.has_value());
    const kernel::ResourceDirectory directory = kernel::ResourceDirectory::parse(*res);
    // A picture's pages (4096 bytes of the launcher file) that it shares
    // with nothing else.
    auto own_pages = [&](const kernel::ResourceEntry& e) {
        const std::uint64_t begin = static_cast<std::uint64_t>(e.data.data() - program.data());
        const std::uint64_t end = begin + e.data.size();
        return Span{program_at + (begin + 4095) / 4096 * 4096, program_at + end / 4096 * 4096};
    };
    std::vector<Span> lit, foreign;
    for (const kernel::ResourceEntry& e : directory.entries()) {
        if (!e.type.matches(kernel::ResourceId::from_ordinal(2)) || e.data.size() < 65536) continue;
        if (e.language != 0x0409) foreign.push_back(own_pages(e));
        else if (e.name.ordinal >= 130 && e.name.ordinal <= 132) lit.push_back(own_pages(e));
    }
    ASSERT_EQ(lit.size(), 3u);
    ASSERT_GE(foreign.size(), 4u) << "the launcher carries pictures of other languages";

    // The drive, the disc's file system on it, and the launcher from it.
    const fs::path drive = top_ / "drive", mnt = top_ / "mnt", log = top_ / "drive.log";
    fs::create_directories(drive);
    fs::create_directories(mnt);
    daemons_.push_back(Daemon({OPTICAL_DRIVE, image, drive, "--log", log}, drive));
    daemons_.push_back(Daemon({"fuseiso", "-n", drive / "disc", mnt, "-f"}, mnt));
    Strings env = x_->Env();
    env.insert(env.end(), {"NO_AT_BRIDGE=1", "LANG=C"});
    launcher_ = std::make_unique<Launcher>(*x_, Strings{mnt / "autorun.sh"}, env);
    ASSERT_NE(launcher_->window, None);
    ASSERT_TRUE(launcher_->Shows(ResPicture("menu_normal.bmp")));

    // Idle after its first frame, the launcher has the lit pictures read,
    // with no hover to ask for them.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<Span> reads = Reads(log);
            return std::all_of(lit.begin(), lit.end(), [&](Span p) { return Covered(reads, p); });
        },
        20s))
        << "the lit pictures were not read while the launcher was idle";

    // Each button lit, and the plain picture back: nothing read.
    const std::size_t before_hovers = Reads(log).size();
    struct Button {
        const char* picture;
        int x, y;
        Box part;
    };
    const Button buttons[] = {{"menu_install.bmp", 380, 136, {302, 117, 161, 40}},
                              {"menu_browse.bmp", 380, 195, {302, 175, 161, 40}},
                              {"menu_exit.bmp", 380, 251, {302, 232, 161, 40}}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.picture);
        launcher_->PointAt(b.x, b.y);
        EXPECT_TRUE(launcher_->Shows(ResPicture(b.picture), 1, b.part));
        launcher_->PointAt(150, 60);
        EXPECT_TRUE(launcher_->Shows(ResPicture("menu_normal.bmp"), 1, b.part));
    }
    const std::vector<Span> reads = Reads(log);
    EXPECT_EQ(reads.size(), before_hovers) << "hovering read from the disc";

    // The pictures of other languages: never read.
    for (const Span& p : foreign) {
        const auto read =
            std::find_if(reads.begin(), reads.end(), [&](Span r) { return r.begin < p.end && r.end > p.begin; });
        EXPECT_EQ(read, reads.end()) << "a picture of another language (bytes " << p.begin << " to " << p.end
                                     << " of the disc) was read, from " << read->begin << " on";
    }
}

}  // namespace
}  // namespace e2e
