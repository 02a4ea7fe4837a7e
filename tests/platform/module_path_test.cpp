// GetModuleFileNameA: the executable's DOS path, and its cutting to the
// buffer (a 200-character buffer keeps the drive designator of a longer
// path).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "drive_map.h"
#include "exe_path.h"
#include "windows.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ExpectedDosPath() {
    return host::HostToDos(host::CurrentDriveMap(), host::ExecutablePath().value()).value();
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

// A copy of this test program deep enough that its path exceeds 200
// characters reports what a 200-character buffer receives.
TEST(ModuleFileName, RealCallWithA200CharacterBufferAndALongerPath) {
    if (const char* report = std::getenv("MODULE_PATH_REPORT")) {  // the copy
        char buffer[200];
        std::memset(buffer, '#', sizeof buffer);
        const DWORD result = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
        std::ofstream(report) << result << ' ' << GetLastError() << ' ' << std::string(buffer, sizeof buffer);
        return;
    }
    const fs::path exe = host::ExecutablePath().value();
    const fs::path deep = exe.parent_path() / "module-path-test" / std::string(100, 'a') / std::string(100, 'b');
    fs::remove_all(exe.parent_path() / "module-path-test");
    fs::create_directories(deep);
    const fs::path copy = deep / "launcher";
    fs::copy_file(exe, copy);
    const fs::path report = deep / "report";
    const std::string report_variable = "MODULE_PATH_REPORT=" + report.string();
    const std::string filter = "--gtest_filter=ModuleFileName.RealCallWithA200CharacterBufferAndALongerPath";
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(report_variable.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(copy.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, copy.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::ifstream in(report);
    DWORD result = 0;
    DWORD error = 0;
    in >> result >> error;
    in.get();
    std::string buffer(200, '?');
    in.read(buffer.data(), 200);
    const std::string full = host::HostToDos(host::CurrentDriveMap(), copy.string()).value();
    ASSERT_GT(full.size(), 200u);
    EXPECT_EQ(result, 200u);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(buffer.substr(0, 199), full.substr(0, 199));
    EXPECT_EQ(buffer[199], '\0');
    EXPECT_EQ(buffer.substr(0, buffer.find('\\')), full.substr(0, 2));  // the launcher base: the drive designator
    fs::remove_all(exe.parent_path() / "module-path-test");
}

}  // namespace
