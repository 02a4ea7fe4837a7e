// The built launcher started from real media on a real X server: disc
// images (Rock Ridge + Joliet, Joliet only, plain ISO 9660) and a FAT stick
// image mounted through FUSE, a read-only noexec mount, a copy in a folder
// with a hostile name, and a renamed launcher. Install (I) and Browse (B)
// are pressed through XTest; the medium's Setup is a recorder and the
// desktop's file-manager opener a stand-in, both writing how they were
// started into a folder outside the medium.
//
// Every mount is made in a mount namespace of the test process's own, so
// that no other process sees it, and undone on every way out of a test.
// The FUSE daemons run in the foreground as our children and are killed
// with us should we die; with them and us gone, the kernel drops the
// namespace and whatever is still mounted in it.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "e2e_launcher.h"
#include "elf_image.h"

#include <X11/keysym.h>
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

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text;
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        text.append(buffer, static_cast<size_t>(file.gcount()));
    return text;
}

bool EqualsIgnoringCase(std::string a, std::string b) {
    const auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return s;
    };
    return lower(std::move(a)) == lower(std::move(b));
}

// Children run through setpriv, so that they die with the test process
// should it be killed (a FUSE daemon would otherwise keep its mount).
Strings DyingWithUs(Strings argv) {
    argv.insert(argv.begin(), {"setpriv", "--pdeathsig", "KILL"});
    return argv;
}

// Runs a tool to its end; fails the test when it fails.
void RunTool(const Strings& argv) {
    ChildProcess tool(DyingWithUs(argv), {});
    const std::optional<int> status = tool.WaitExit(120s);
    EXPECT_EQ(status, 0) << argv[0] << " failed:\n" << tool.Errors();
}

bool IsMountPoint(const fs::path& path) {
    struct stat here {
    }, parent{};
    return stat(path.c_str(), &here) == 0 && stat(path.parent_path().c_str(), &parent) == 0 &&
           here.st_dev != parent.st_dev;
}

// A mount that is undone when the object goes: a FUSE daemon that runs in
// the foreground until its file system is unmounted, or a kernel mount.
class Mount {
public:
    // The daemon's output goes to the file log: some daemons write on every
    // request, and a full pipe would stall the file system.
    static std::unique_ptr<Mount> Fuse(const Strings& daemon, const fs::path& point, const fs::path& log) {
        auto mount = std::unique_ptr<Mount>(new Mount(point));
        Strings argv = {"sh", "-c", "exec \"$@\" >\"$0\" 2>&1", log};
        argv.insert(argv.end(), daemon.begin(), daemon.end());
        mount->daemon_ = std::make_unique<ChildProcess>(DyingWithUs(argv), Strings{});
        if (!WaitUntil([&] { return IsMountPoint(point) || mount->daemon_->WaitExit(0ms).has_value(); }, 20s) ||
            !IsMountPoint(point)) {
            ADD_FAILURE() << "nothing mounted on " << point << ":\n" << ReadAll(log);
            return nullptr;
        }
        return mount;
    }
    static std::unique_ptr<Mount> Kernel(const char* type, unsigned long flags, const fs::path& point) {
        if (::mount(type, point.c_str(), type, flags, "mode=0755") != 0) {
            ADD_FAILURE() << "cannot mount " << type << " on " << point << ": " << std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<Mount>(new Mount(point));
    }
    ~Mount() {
        if (umount2(point_.c_str(), 0) != 0) umount2(point_.c_str(), MNT_DETACH);
        if (daemon_) daemon_->WaitExit(10s);  // it ends once unmounted; else it is killed
    }
    const fs::path& point() const { return point_; }

private:
    explicit Mount(fs::path point) : point_(std::move(point)) {}
    fs::path point_;
    std::unique_ptr<ChildProcess> daemon_;
};

// How a recorded program was started: its working folder, the file the
// kernel ran (the loader, where it ran the program) and its arguments.
struct Record {
    std::string cwd;
    std::string exe;
    Strings argv;
};

std::vector<Record> Records(const fs::path& folder) {
    std::vector<Record> records;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") continue;
        std::string text = ReadAll(entry.path());
        if (!text.empty() && text.back() == '\0') text.pop_back();  // printf '%s\0' ends each field
        Strings fields;
        for (size_t at = 0; at <= text.size();) {
            const size_t end = std::min(text.find('\0', at), text.size());
            fields.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        if (fields.size() >= 3) records.push_back({fields[0], fields[1], Strings(fields.begin() + 2, fields.end())});
    }
    return records;
}

// The folder of this machine's launcher on a medium, kits/disk1/MACHINE.
std::string MachineFolder() {
    struct utsname name {};
    uname(&name);
    const std::string machine = name.machine;
    return machine == "amd64" ? "x86_64" : machine == "arm64" ? "aarch64" : machine;
}

fs::path LauncherOn(const fs::path& root, const std::string& name = "launcher") {
    return root / "kits" / "disk1" / MachineFolder() / name;
}

// A temporary world for one test: a private mount namespace, a fresh
// working folder, the recorder's folder, a bin folder with the stand-in
// opener first on PATH, and an X server with a window manager.
class MediaTest : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting media needs root";
        static const int namespace_error = [] {
            if (unshare(CLONE_NEWNS) != 0) return errno;
            return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
        }();
        ASSERT_EQ(namespace_error, 0) << "no private mount namespace: " << std::strerror(namespace_error);
        char pattern[] = "/tmp/e2e-media-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top_ = pattern;
        for (const char* folder : {"work", "records", "bin", "mnt"}) fs::create_directories(top_ / folder);
        std::ofstream(top_ / "bin" / "xdg-open")
            << "#!/bin/sh\nprintf '%s\\0' \"$PWD\" \"$0\" \"$0\" \"$@\" > \"$MEDIA_RECORDS/opener.$$.tmp\" &&\n"
               "mv \"$MEDIA_RECORDS/opener.$$.tmp\" \"$MEDIA_RECORDS/opener.$$\"\n";
        fs::permissions(top_ / "bin" / "xdg-open", fs::perms::owner_all);
        saved_cwd_ = fs::current_path();
        fs::current_path(top_ / "work");
        x_ = std::make_unique<XSession>(XSession::Options{"openbox"});
    }
    void TearDown() override {
        x_.reset();
        mounts_.clear();
        if (top_.empty()) return;
        fs::current_path(saved_cwd_);
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }

    fs::path records() const { return top_ / "records"; }
    fs::path work() const { return top_ / "work"; }

    // A medium's files in folder: the autostart files at its root, Setup
    // (the recorder) under setup_name unless empty, the launcher under
    // kits/disk1/MACHINE/launcher_name (this machine's folder, unless
    // machine_folder names another).
    static void MakeMedium(const fs::path& folder, const std::string& setup_name,
                           const std::string& launcher_name = "launcher", const std::string& machine_folder = "") {
        const fs::path launcher_folder =
            folder / "kits" / "disk1" / (machine_folder.empty() ? MachineFolder() : machine_folder);
        fs::create_directories(launcher_folder);
        fs::copy_file(std::string(DEMO_DIR) + "/autorun.sh", folder / "autorun.sh");
        fs::copy_file(std::string(DEMO_DIR) + "/autorun.inf", folder / "autorun.inf");
        fs::copy_file(LAUNCHER, launcher_folder / launcher_name);
        if (!setup_name.empty()) fs::copy_file(MEDIA_RECORDER, folder / setup_name);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            fs::permissions(entry.path(), entry.is_directory() || entry.path().extension() != ".inf" ? fs::perms(0755)
                                                                                                     : fs::perms(0644));
    }

    enum class Image { RockRidgeJoliet, JolietOnly, PlainIso9660, Fat };

    // The medium in folder as an image of that kind, mounted through FUSE
    // on a fresh folder; its mount point.
    fs::path MountImage(const fs::path& folder, Image kind) {
        const fs::path image = top_ / "image";
        const std::string volume = "KORVA";
        switch (kind) {
        case Image::RockRidgeJoliet:
            RunTool({"xorriso", "-as", "mkisofs", "-quiet", "-r", "-J", "-V", volume, "-o", image, folder});
            break;
        case Image::JolietOnly:
        case Image::PlainIso9660:
            RunTool({"xorriso", "-report_about", "SORRY", "-rockridge", "off", "-joliet",
                     kind == Image::JolietOnly ? "on" : "off", "-volid", volume, "-outdev", image, "-map", folder,
                     "/"});
            break;
        case Image::Fat: {
            uintmax_t bytes = 0;
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.is_regular_file()) bytes += entry.file_size();
            RunTool({"mkfs.vfat", "-C", "-n", volume, image, std::to_string(bytes / 1024 * 5 / 4 + 1024)});
            for (const auto& entry : fs::directory_iterator(folder))
                RunTool({"mcopy", "-s", "-Q", "-i", image, entry.path(), "::/"});
            break;
        }
        }
        const fs::path point = top_ / "mnt" / std::to_string(mounts_.size());
        fs::create_directories(point);
        Strings daemon = kind == Image::Fat ? Strings{"fusefat", "-f", "-o", "ro", image, point}
                                            : Strings{"fuseiso", "-n", image, point, "-f"};
        std::unique_ptr<Mount> mount = Mount::Fuse(daemon, point, top_ / (daemon[0] + ".log"));
        if (!mount) return {};
        mounts_.push_back(std::move(mount));
        return point;
    }

    Strings Env() const {
        Strings env = x_->Env();
        env.push_back("MEDIA_RECORDS=" + records().string());
        env.push_back("PATH=" + (top_ / "bin").string() + ":/usr/local/bin:/usr/bin:/bin");
        return env;
    }

    // Starts the launcher with `start` and waits for its window (WM_CLASS
    // instance `name`) to show the plain picture.
    std::unique_ptr<ChildProcess> Launch(const Strings& start, Window& window, const std::string& name = "launcher") {
        auto process = std::make_unique<ChildProcess>(DyingWithUs(start), Env());
        window = x_->FindClient(name);
        if (window == None) {
            const std::optional<int> status = process->WaitExit(1s);
            ADD_FAILURE() << "no launcher window (" << (status ? "exit status " + std::to_string(*status) : "running")
                          << "); errors:\n"
                          << process->Errors();
            return process;
        }
        EXPECT_TRUE(ShowsPicture(*x_, window, ResPicture("menu_normal.bmp")))
            << "the launcher does not show its picture";
        // The picture can show before the launcher has taken the keyboard.
        EXPECT_TRUE(x_->WaitForFocus(window)) << "the launcher did not get the keyboard";
        return process;
    }

    // Presses `key` on a freshly started launcher, which then ends, and
    // returns what the one program it started recorded.
    std::optional<Record> Press(const Strings& start, unsigned long key, const std::string& name) {
        fs::remove_all(records());
        fs::create_directories(records());
        Window window = None;
        std::unique_ptr<ChildProcess> launcher = Launch(start, window, name);
        if (window == None) return std::nullopt;
        x_->Tap(key);
        EXPECT_EQ(launcher->WaitExit(20s), 0) << "the launcher did not end:\n" << launcher->Errors();
        std::vector<Record> records;
        WaitUntil([&] { return !(records = Records(this->records())).empty(); }, 20s);
        launcher->WaitForLine("never", 300ms);  // a second start would show by now
        records = Records(this->records());
        EXPECT_EQ(records.size(), 1u) << "not exactly one program started";
        if (records.size() != 1) return std::nullopt;
        return records.front();
    }

    // I starts Setup at the medium's root (any letter case of its name),
    // with its path alone as argument vector, in the launcher's working
    // folder; B hands the root to the file-manager opener. Returns Setup's
    // record. name: the launcher's file name, its window's WM_CLASS instance.
    std::optional<Record> InstallAndBrowse(const Strings& start, const fs::path& root, const std::string& how,
                                           const std::string& name = "launcher") {
        const std::optional<Record> setup = Press(start, XK_i, name);
        if (!setup) return setup;
        EXPECT_EQ(setup->argv.size(), 1u);
        EXPECT_EQ(fs::path(setup->argv[0]).parent_path(), root);
        EXPECT_TRUE(EqualsIgnoringCase(fs::path(setup->argv[0]).filename(), "setup")) << setup->argv[0];
        EXPECT_EQ(setup->cwd, work().string());
        const std::optional<Record> opener = Press(start, XK_b, name);
        if (!opener) return setup;
        EXPECT_EQ(opener->argv, (Strings{(top_ / "bin" / "xdg-open").string(), root.string()}));
        std::printf("%s: Setup started as %s (the kernel ran %s); the opener got %s\n", how.c_str(),
                    setup->argv[0].c_str(), setup->exe.c_str(), opener->argv.back().c_str());
        return setup;
    }

    fs::path top_;
    fs::path saved_cwd_;
    std::unique_ptr<XSession> x_;
    std::vector<std::unique_ptr<Mount>> mounts_;
};

std::string Loader() { return host::ProgramInterpreter(LAUNCHER).value_or("(none)"); }

TEST_F(MediaTest, RockRidgeJolietDiscWithTheLauncherInKitsDisk1AndSetupStoredAsSETUP) {
    MakeMedium(top_ / "medium", "SETUP");
    const fs::path root = MountImage(top_ / "medium", Image::RockRidgeJoliet);
    ASSERT_FALSE(root.empty());
    EXPECT_TRUE(InstallAndBrowse({LauncherOn(root)}, root, "Rock Ridge + Joliet disc").has_value());
}

TEST_F(MediaTest, JolietOnlyDiscWithoutExecuteBitsStartedThroughItsAutostartScript) {
    MakeMedium(top_ / "medium", "Setup");
    const fs::path root = MountImage(top_ / "medium", Image::JolietOnly);
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(fs::status(LauncherOn(root)).permissions(), fs::perms(0444));
    const std::optional<Record> setup =
        InstallAndBrowse({"/bin/sh", root / "autorun.sh"}, root, "Joliet-only disc, through autorun.sh");
    // Setup, an ELF program without execute bits, ran through its loader.
    ASSERT_TRUE(setup.has_value());
    EXPECT_EQ(fs::canonical(setup->exe), fs::canonical(Loader()));
}

TEST_F(MediaTest, PlainIso9660DiscWithLowerCaseNames) {
    MakeMedium(top_ / "medium", "Setup");
    const fs::path root = MountImage(top_ / "medium", Image::PlainIso9660);
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(fs::exists(root / "setup"));
    EXPECT_TRUE(InstallAndBrowse({"/bin/sh", root / "autorun.sh"}, root, "plain ISO 9660 disc, through autorun.sh")
                    .has_value());
}

TEST_F(MediaTest, FatStickWithUpperCaseShortNames) {
    MakeMedium(top_ / "medium", "setup");  // a name that fits 8.3 in one case gets no long name
    const fs::path root = MountImage(top_ / "medium", Image::Fat);
    ASSERT_FALSE(root.empty());
    Strings names;
    for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename());
    ASSERT_NE(std::find(names.begin(), names.end(), "SETUP"), names.end());
    std::string machine = MachineFolder();
    std::transform(machine.begin(), machine.end(), machine.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    EXPECT_TRUE(
        InstallAndBrowse({root / "KITS" / "DISK1" / machine / "LAUNCHER"}, root, "FAT stick", "LAUNCHER").has_value());
}

TEST_F(MediaTest, ReadOnlyNoexecMountTheAutostartScriptSaysSoInOneLineAndFails) {
    const fs::path point = top_ / "mnt" / "noexec";
    fs::create_directories(point);
    std::unique_ptr<Mount> mount = Mount::Kernel("tmpfs", MS_NOEXEC | MS_NOSUID | MS_NODEV, point);
    ASSERT_TRUE(mount);
    MakeMedium(point, "Setup");
    ASSERT_EQ(
        ::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOEXEC | MS_NOSUID | MS_NODEV, nullptr), 0)
        << std::strerror(errno);
    mounts_.push_back(std::move(mount));
    ChildProcess script(DyingWithUs({"/bin/sh", point / "autorun.sh"}), Env());
    const std::optional<int> status = script.WaitExit(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    const std::string errors = script.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("noexec"), std::string::npos) << errors;
    EXPECT_TRUE(Records(records()).empty());
    std::printf("read-only noexec mount, through autorun.sh: exit %d, %s", *status, errors.c_str());
}

// On a machine the medium has no launcher for, the autostart script says so
// in one line naming the machine, and fails; on one it has a launcher for,
// by either of the machine's names, that launcher starts.
TEST_F(MediaTest, TheAutostartScriptStartsTheLauncherMadeForTheMachineOrSaysThereIsNone) {
    struct Case {
        const char* machine;  // what uname -m says
        const char* folder;   // the medium's only launcher folder
        bool starts;
    };
    const Case cases[] = {
        {"riscv64", "x86_64", false},
        {"aarch64", "x86_64", false},
        {"arm64", "x86_64", false},
        {"x86_64", "aarch64", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " with kits/disk1/" + c.folder);
        const fs::path root = top_ / (std::string("medium-") + c.machine + "-" + c.folder);
        MakeMedium(root, "Setup", "launcher", c.folder);
        std::ofstream(top_ / "bin" / "uname") << "#!/bin/sh\necho " << c.machine << "\n";
        fs::permissions(top_ / "bin" / "uname", fs::perms::owner_all);
        ChildProcess script(DyingWithUs({"/bin/sh", root / "autorun.sh"}), Env());
        const std::optional<int> status = script.WaitExit(20s);
        ASSERT_TRUE(status.has_value());
        EXPECT_NE(*status, 0);
        const std::string errors = script.Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find(std::string("(") + c.machine + ")"), std::string::npos) << errors;
    }
    EXPECT_TRUE(Records(records()).empty());
    // amd64 is this machine's other name, where it is an x86-64 one.
    if (MachineFolder() == "x86_64") {
        const fs::path root = top_ / "medium-amd64";
        MakeMedium(root, "Setup");
        std::ofstream(top_ / "bin" / "uname") << "#!/bin/sh\necho amd64\n";
        EXPECT_TRUE(
            InstallAndBrowse({"/bin/sh", root / "autorun.sh"}, root, "medium on a machine named amd64").has_value());
    }
}

TEST_F(MediaTest, CopiedIntoAFolderWithAHostileNameExactlyThatSetupStarts) {
    const std::string name =
        "KORVA disc 'single' \"double\" $(touch ran-dollar) `touch ran-backtick`; "
        "touch ran-semicolon \xff";
    const fs::path root = top_ / name;
    MakeMedium(root, "Setup");
    EXPECT_TRUE(InstallAndBrowse({"/bin/sh", root / "autorun.sh"}, root,
                                 "copied folder with a hostile name, through autorun.sh")
                    .has_value());
    for (const fs::path& folder : {top_, work(), root, LauncherOn(root).parent_path()})
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind("ran-", 0), 0u) << "something ran: " << entry.path();
}

TEST_F(MediaTest, ARenamedLauncherStartedThroughItsLoaderNamesItsMessageBoxesAfterItself) {
    MakeMedium(top_ / "medium", "", "KORVA Start");
    const fs::path root = MountImage(top_ / "medium", Image::JolietOnly);
    ASSERT_FALSE(root.empty());
    Window window = None;
    std::unique_ptr<ChildProcess> launcher = Launch({Loader(), LauncherOn(root, "KORVA Start")}, window, "KORVA Start");
    ASSERT_NE(window, None);
    x_->Tap(XK_i);  // neither Setup nor Patch: the not-found box
    const Window box = x_->FindClient("KORVA Start", window);
    ASSERT_NE(box, None) << launcher->Errors();
    const std::string caption = x_->Text(box, "_NET_WM_NAME");
    EXPECT_EQ(caption, "KORVA Start");
    XSetInputFocus(x_->dpy(), box, RevertToParent, CurrentTime);
    x_->Tap(XK_Return);
    EXPECT_TRUE(WaitUntil([&] { return !x_->Viewable(box); }));
    XSetInputFocus(x_->dpy(), window, RevertToParent, CurrentTime);
    x_->Tap(XK_Escape);
    EXPECT_EQ(launcher->WaitExit(20s), 0);
    EXPECT_TRUE(Records(records()).empty());
    std::printf("renamed launcher on a Joliet-only disc, through the loader: the box's caption is \"%s\"\n",
                caption.c_str());
}

}  // namespace
}  // namespace e2e
