// The application name follows the executable's file name: a copy of the
// program under another name, started from a folder of its own, captions
// its message box (the help failure, reached by F1) with that name less
// its last extension.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "child_test.h"
#include "launcher_fixture.h"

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
std::string RunChild(const std::string& program, const std::vector<std::string>& env = {}) {
    const test_support::ChildTest child =
        test_support::RunTestInChild({program}, "AppNameTest.DISABLED_ChildPrintsTheHelpBoxCaption", env);
    return child.status == 0 ? child.output : child.output + "\n(child failed) " + child.errors;
}

struct NameCase {
    const char* folder;  // below a fresh temporary folder
    const char* file;
    const char* caption;
};

const NameCase kNames[] = {
    {"", "Start", "Start"},                        // renamed, without an extension
    {"", "Start.exe", "Start"},                    // the extension goes
    {"", "korva.setup.v2.exe", "korva.setup.v2"},  // several dots: only the last part goes
    {"kits.v1", "launcher", "launcher"},           // a dot in a folder name does not count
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

// A file name in another script keeps its letters in the caption (the
// surface's title is UTF-8), under any locale; a letter the ANSI code page
// cannot hold, or a byte that is no UTF-8, is "?".
TEST_F(AppNameTest, AFileNameInAnotherScriptKeepsItsLetters) {
    struct ScriptCase {
        const char* file;
        const char* acp;  // WINLAYER_ACP, nullptr for the default (1252)
        const char* lang;
        const char* caption;
    };
    const char* const kArger = "\xC3\x84rger";              // Ärger
    const char* const kNihon = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
    const ScriptCase cases[] = {
        {kArger, nullptr, "de_DE.UTF-8", kArger}, {kArger, nullptr, "C", kArger},
        {kArger, nullptr, "ja_JP.UTF-8", kArger}, {"caf\xC3\xA9.v2.exe", nullptr, "fr_FR.UTF-8", "caf\xC3\xA9.v2"},
        {kArger, "65001", "de_DE.UTF-8", kArger}, {kNihon, "932", "ja_JP.UTF-8", kNihon},
        {kArger, "932", "de_DE.UTF-8", "?rger"},  {kNihon, nullptr, "ja_JP.UTF-8", "??"},
        {"\xFFrger", nullptr, "C", "?rger"},
    };
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    char pattern[] = "/tmp/launcher_script_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.acp ? c.acp : "1252") + " " + c.lang);
        const fs::path copy = root / c.file;
        fs::copy_file(self, copy);
        const std::string printed =
            RunChild(copy.string(), {c.acp ? std::string("WINLAYER_ACP=") + c.acp : std::string("WINLAYER_ACP"),
                                     "LANG=" + std::string(c.lang), "LC_ALL", "LC_MESSAGES", "LANGUAGE"});
        EXPECT_NE(printed.find(std::string("caption: ") + c.caption + "\n"), std::string::npos) << printed;
        fs::remove(copy);
    }
    fs::remove_all(root);
}

}  // namespace
