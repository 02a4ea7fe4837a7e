// GetModuleFileNameA: the executable's DOS path, and its cutting to the
// buffer (a 200-character buffer keeps the drive designator of a longer
// path).
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "child_test.h"
#include "drive_map.h"
#include "elf_image.h"
#include "exe_path.h"
#include "mount_table.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

std::string ExpectedDosPath() {
    return host::HostToDos(host::CurrentDriveMap().value(), host::ExecutablePath().value()).value();
}

TEST(ModuleFileName, IsTheExecutablesDosPathForNullAndItsOwnHandle) {
    const std::string expected = ExpectedDosPath();
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(expected.substr(1, 2), ":\\");
    for (HMODULE module : {static_cast<HMODULE>(nullptr), GetModuleHandleA(nullptr)}) {
        char buffer[MAX_PATH * 4];
        EXPECT_EQ(GetModuleFileNameA(module, buffer, sizeof buffer), expected.size());
        EXPECT_EQ(std::string(buffer), expected);
    }
}

TEST(ModuleFileName, CutsToTheBufferAsWindowsXpDoes) {
    const std::string path = ExpectedDosPath();
    const DWORD length = static_cast<DWORD>(path.size());
    struct Case {
        DWORD size;
        DWORD result;
        bool cut;
    };
    for (const Case& c : {Case{length + 1, length, false}, Case{length, length, true}, Case{3, 3, true},
                          Case{1, 1, true}, Case{0, 0, true}}) {
        std::string buffer(length + 8, '#');
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.result) << c.size;
        EXPECT_EQ(GetLastError(), c.cut ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS) << c.size;
        if (c.size == 0) {
            EXPECT_EQ(buffer[0], '#');
            continue;
        }
        const size_t copied = std::min<size_t>(length, c.size - 1);
        EXPECT_EQ(buffer.substr(0, copied), path.substr(0, copied)) << c.size;
        EXPECT_EQ(buffer[copied], '\0') << c.size;
        EXPECT_EQ(buffer[c.size], '#') << c.size;  // nothing written past the buffer
    }
}

TEST(ModuleFileName, FailsForAModuleWithoutFile) {
    char buffer[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1000), buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleFileName, LongPathOnAMediumKeepsItsDriveDesignator) {
    const std::string folder = "/media/user/CDROM/" + std::string(120, 'k') + "/" + std::string(120, 'd');
    const std::vector<host::Mount> mounts = host::ParseMountInfo(
        "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n30 20 11:0 / /media/user/CDROM ro - iso9660 /dev/sr0 ro\n");
    struct NoFiles final : host::FileSystemProbe {
        host::EntryKind Kind(const std::string&) const override { return host::EntryKind::Missing; }
        bool List(const std::string&, std::vector<std::string>&) const override { return false; }
    };
    const std::string dos =
        host::HostToDos(host::BuildDriveMap(mounts, folder + "/launcher", NoFiles{}), folder + "/launcher").value();
    EXPECT_EQ(dos, "D:\\" + std::string(120, 'k') + "\\" + std::string(120, 'd') + "\\launcher");
}

TEST(MapsLine, TheRangeIsTheTwoHexadecimalNumbersTheLineStartsWith) {
    struct Case {
        const char* line;
        bool parsed;
        std::uintmax_t start, end;
    };
    const Case cases[] = {
        {"55d4c0a00000-55d4c0a2a000 r--p 00000000 08:01 1311 /usr/bin/launcher\n", true, 0x55d4c0a00000,
         0x55d4c0a2a000},
        {"00400000-00452000 r-xp 00000000 08:01 1311 /opt/k/launcher", true, 0x400000, 0x452000},
        {"ffffffffff600000-ffffffffff601000 --xp", true, 0xffffffffff600000, 0xffffffffff601000},
        {"7f00-7f01", true, 0x7f00, 0x7f01},
        {"", false, 0, 0},
        {"-7f01 r--p", false, 0, 0},
        {"7f00- r--p", false, 0, 0},
        {"7F00-7F01 r--p", false, 0, 0},  // the kernel writes lower case
        {"0x7f00-0x7f01 r--p", false, 0, 0},
        {" 7f00-7f01 r--p", false, 0, 0},
        {"7f00-7f01x r--p", false, 0, 0},
        {"10000000000000000-1 r--p", false, 0, 0},  // 17 digits
    };
    for (const Case& c : cases) {
        const std::optional<host::MappedRange> range = host::ParseMapsRange(c.line);
        EXPECT_EQ(range.has_value(), c.parsed) << c.line;
        if (range && c.parsed) {
            EXPECT_EQ(range->start, c.start) << c.line;
            EXPECT_EQ(range->end, c.end) << c.line;
        }
    }
}

// What a copy of this test program reports of GetModuleFileNameA with a
// 200-character buffer: the result, the last error and the buffer.
struct Report {
    DWORD result = 0;
    DWORD error = 0;
    std::string buffer;
};

constexpr const char* kReportTest = "ModuleFileName.DISABLED_ReportsToItsParent";

// Runs the copy, directly or through the dynamic loader this program names
// ("<loader> <copy>", so that /proc/self/exe of the copy is the loader).
Report RunCopy(const fs::path& copy, bool through_loader) {
    const fs::path report = copy.parent_path() / "report";
    std::vector<std::string> command;
    if (through_loader) command.push_back(host::ProgramInterpreter(host::ExecutablePath().value()).value_or(""));
    command.push_back(copy.string());
    const test_support::ChildTest child =
        test_support::RunTestInChild(command, kReportTest, {"MODULE_PATH_REPORT=" + report.string()});
    EXPECT_EQ(child.status, 0) << command[0] << ": " << child.errors;
    Report result;
    std::ifstream in(report);
    in >> result.result >> result.error;
    in.get();
    result.buffer.assign(200, '?');
    in.read(result.buffer.data(), 200);
    return result;
}

// The copy's side of RunCopy, run only by it (disabled, as every child's
// side is): writes what GetModuleFileNameA gave into the report file.
TEST(ModuleFileName, DISABLED_ReportsToItsParent) {
    const char* report = std::getenv("MODULE_PATH_REPORT");
    ASSERT_NE(report, nullptr) << "run by RunCopy, which names the report file";
    char buffer[200];
    std::memset(buffer, '#', sizeof buffer);
    const DWORD result = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    std::ofstream(report) << result << ' ' << GetLastError() << ' ' << std::string(buffer, sizeof buffer);
}

class ModuleFileNameOfACopy : public testing::Test {
protected:
    void SetUp() override { fs::remove_all(top_); }
    void TearDown() override { fs::remove_all(top_); }
    fs::path Copy(const fs::path& folder, fs::perms perms) {
        fs::create_directories(folder);
        const fs::path copy = folder / "launcher";
        fs::copy_file(host::ExecutablePath().value(), copy);
        fs::permissions(copy, perms);
        return copy;
    }
    // A folder of each test's own: ctest runs them side by side.
    const fs::path top_ =
        fs::path(host::ExecutablePath().value()).parent_path() /
        (std::string("module-path-test-") + testing::UnitTest::GetInstance()->current_test_info()->name());
};

// A copy deep enough that its path exceeds 200 characters reports what a
// 200-character buffer receives.
TEST_F(ModuleFileNameOfACopy, RealCallWithA200CharacterBufferAndALongerPath) {
    const fs::path copy = Copy(top_ / std::string(100, 'a') / std::string(100, 'b'), fs::perms::owner_all);
    const Report report = RunCopy(copy, false);
    const std::string full = host::HostToDos(host::CurrentDriveMap().value(), copy.string()).value();
    ASSERT_GT(full.size(), 200u);
    EXPECT_EQ(report.result, 200u);
    EXPECT_EQ(report.error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(report.buffer.substr(0, 199), full.substr(0, 199));
    EXPECT_EQ(report.buffer[199], '\0');
    EXPECT_EQ(report.buffer.substr(0, report.buffer.find('\\')), full.substr(0, 2));  // the launcher base
}

// Started as "<loader> <copy>", as a program on a disc without execute
// permission is: the path is the copy's, not the loader's.
TEST_F(ModuleFileNameOfACopy, IsTheProgramsOwnFileWhenStartedThroughItsLoader) {
    const fs::path copy = Copy(top_ / "kits" / "disk 1", fs::perms::owner_read | fs::perms::group_read);
    const Report report = RunCopy(copy, true);
    const std::string expected = host::HostToDos(host::CurrentDriveMap().value(), copy.string()).value();
    EXPECT_EQ(report.result, expected.size());
    EXPECT_EQ(report.buffer.c_str(), expected);
}

// A folder whose name holds a backslash: the path is still given, that
// backslash written as "?", so the launcher base is the drive as ever.
TEST_F(ModuleFileNameOfACopy, IsGivenWhenAFolderNameHoldsABackslash) {
    const fs::path copy = Copy(top_ / "kit\\disk", fs::perms::owner_all);
    const Report report = RunCopy(copy, false);
    std::string expected =
        host::HostToDos(host::CurrentDriveMap().value(), copy.parent_path().parent_path().string()).value();
    expected += (expected.back() == '\\' ? "" : "\\") + std::string("kit?disk\\launcher");
    EXPECT_EQ(report.result, expected.size());
    EXPECT_EQ(report.buffer.c_str(), expected);
}

// The executable's own path is found from its folders rather than the whole
// mount table: wherever the copy lies, on a mount of its own, under an
// autostart file, through a bind mount, under a mount on top of another or
// a mount inside another, it is the path the whole table gives. Needs root
// for private mounts.
TEST_F(ModuleFileNameOfACopy, IsThePathTheWholeMountTableGivesWhereverTheCopyIsMounted) {
    if (geteuid() != 0) GTEST_SKIP() << "private mounts need root";
    ASSERT_EQ(unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    struct Mounts {
        std::vector<std::string> points;
        ~Mounts() {
            for (auto it = points.rbegin(); it != points.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
        }
    } mounts;
    const auto tmpfs = [&](const fs::path& point) {
        fs::create_directories(point);
        ASSERT_EQ(mount("tmpfs", point.c_str(), "tmpfs", 0, "mode=0755"), 0) << point << ": " << std::strerror(errno);
        mounts.points.push_back(point);
    };
    const auto bind = [&](const fs::path& from, const fs::path& point) {
        fs::create_directories(point);
        ASSERT_EQ(mount(from.c_str(), point.c_str(), nullptr, MS_BIND, nullptr), 0)
            << point << ": " << std::strerror(errno);
        mounts.points.push_back(point);
    };
    const auto autorun = [](const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "AutoRun.inf") << "[autorun]\n";
    };

    std::vector<fs::path> copies;
    tmpfs(top_ / "own");
    copies.push_back(Copy(top_ / "own" / "kits" / "disk1", fs::perms::owner_all));
    tmpfs(top_ / "autostart");
    autorun(top_ / "autostart" / "cd");
    copies.push_back(Copy(top_ / "autostart" / "cd" / "kits", fs::perms::owner_all));
    Copy(top_ / "source" / "kit", fs::perms::owner_all);
    bind(top_ / "source" / "kit", top_ / "bound");
    copies.push_back(top_ / "bound" / "launcher");
    tmpfs(top_ / "stacked");
    Copy(top_ / "stacked" / "under", fs::perms::owner_all);
    tmpfs(top_ / "stacked");
    copies.push_back(Copy(top_ / "stacked" / "over", fs::perms::owner_all));
    tmpfs(top_ / "outer");
    autorun(top_ / "outer");
    tmpfs(top_ / "outer" / "inner");
    copies.push_back(Copy(top_ / "outer" / "inner" / "disk", fs::perms::owner_all));
    if (HasFatalFailure()) return;

    const std::vector<host::Mount> table = host::ReadMountTable().value();
    const std::vector<std::string> forms = {"D:\\kits\\disk1\\launcher", "D:\\kits\\launcher", "D:\\launcher",
                                            "D:\\over\\launcher", "D:\\disk\\launcher"};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const std::string path = copies[i].string();
        const std::string expected =
            host::HostToDos(host::BuildDriveMap(table, path, host::HostFileSystem{}), path).value();
        EXPECT_EQ(expected, forms[i]) << path;
        const Report report = RunCopy(copies[i], false);
        EXPECT_EQ(report.result, expected.size()) << path;
        EXPECT_EQ(report.buffer.c_str(), expected) << path;
    }
}

}  // namespace
