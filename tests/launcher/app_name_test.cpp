// The application name follows the executable's file name: a copy of the
// program under another name, started from a folder of its own, captions
// its message box (the help failure, reached by F1) with that name less
// its last extension.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "launcher_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class AppNameTest : public LauncherTest {};

// Run by the parent test in a renamed copy of this executable: prints the
// caption of the box that F1 brings up.
TEST_F(AppNameTest, DISABLED_ChildPrintsTheHelpBoxCaption) {
    RunLauncher([&](const Launcher&) {
        desktop().press(VK_F1);
        Then([&] {
            const std::vector<display::SurfaceId> boxes = desktop().modal_surfaces();
            ASSERT_EQ(boxes.size(), 1u);
            std::printf("caption: %s\n", desktop().surface(boxes[0])->desc.title.c_str());
            std::fflush(stdout);
        });
        desktop().press(VK_RETURN);
        desktop().press(VK_ESCAPE);
    });
}

// Runs `program` with the child test and returns what it printed.
std::string RunChild(const std::string& program) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string filter = "--gtest_filter=AppNameTest.DISABLED_ChildPrintsTheHelpBoxCaption";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::string path = program;
    char* argv[] = {path.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0) return "spawn failed";
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "\n(child failed)";
    return text;
}

struct NameCase {
    const char* folder;  // below a fresh temporary folder
    const char* file;
    const char* caption;
};

const NameCase kNames[] = {
    {"", "Start", "Start"},                             // renamed, without an extension
    {"", "Start.exe", "Start"},                         // the extension goes
    {"", "korva.setup.v2.exe", "korva.setup.v2"},       // several dots: only the last part goes
    {"kits.v1", "launcher", "launcher"},                // a dot in a folder name does not count
};

TEST_F(AppNameTest, TheBoxCaptionIsTheExecutablesFileNameLessItsExtension) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    char pattern[] = "/tmp/launcher_name_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.file);
        const fs::path folder = root / c.folder;
        fs::create_directories(folder);
        const fs::path copy = folder / c.file;
        fs::copy_file(self, copy);
        const std::string printed = RunChild(copy.string());
        EXPECT_NE(printed.find(std::string("caption: ") + c.caption + "\n"), std::string::npos) << printed;
        fs::remove(copy);
    }
    fs::remove_all(root);
}

}  // namespace
