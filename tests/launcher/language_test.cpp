// The launcher under a German locale (LANG=de_DE.UTF-8, set before the
// program's first resource is looked up): its title, its pictures plain and
// lit, and the class library's help failure message, all in German; the
// window, the icon and the cursor are the U.S. English ones.
#include <cstdlib>

#include "help_engine.h"
#include "launcher_fixture.h"
#include "launcher_size.h"
#include "ui_language.h"

namespace {

// Sets the locale before main, so that the whole process is German
// (read again, should anything have looked a resource up before).
const bool g_german = [] {
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    const bool set = setenv("LANG", "de_DE.UTF-8", 1) == 0;
    kernel::reread_ui_languages();
    return set;
}();

constexpr WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

class GermanLauncherTest : public LauncherTest {
protected:
    ~GermanLauncherTest() override { shell::SetHelpRecorder({}); }
};

TEST_F(GermanLauncherTest, ShowsTheGermanTitlePicturesAndHelpMessage) {
    ASSERT_TRUE(g_german);
    EXPECT_EQ(GetUserDefaultUILanguage(), kGerman);
    // Each picture the launcher loads is the German one, which is not the
    // U.S. English one.
    for (UINT id : kPictures) {
        SCOPED_TRACE(id);
        HRSRC chosen = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_BITMAP);
        EXPECT_EQ(chosen, FindResourceExA(nullptr, RT_BITMAP, MAKEINTRESOURCEA(id), kGerman));
        EXPECT_NE(chosen, FindResourceExA(nullptr, RT_BITMAP, MAKEINTRESOURCEA(id), kUsEnglish));
    }
    shell::SetHelpRecorder([](const shell::HelpCall&) {});
    RunLauncher([&](const Launcher& l) {
        const display::headless::SurfaceRecord* s = desktop().surface(l.surface);
        EXPECT_EQ(s->desc.title, "KORVA-Installation");
        EXPECT_EQ(FrameDiffersFrom(IDB_MENU_NORMAL), "");
        EXPECT_EQ(l.window.right - l.window.left, test_support::kLauncherWidth);
        EXPECT_EQ(l.window.bottom - l.window.top, test_support::kLauncherHeight);
        MoveTo({380, 140});
        Then([this] {
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "") << "the painted button lights under its hotspot";
            EXPECT_EQ(CursorShown(), 'H');
        });
        desktop().press(VK_F1);
        Then([this] {
            const std::vector<display::SurfaceId> boxes = desktop().modal_surfaces();
            ASSERT_EQ(boxes.size(), 1u);
            const std::string caption = desktop().surface(boxes.back())->desc.title;
            EXPECT_EQ(BoxText(FindWindowA("#32770", caption.c_str())), "Die Hilfe konnte nicht gestartet werden.");
        });
        desktop().press(VK_RETURN);
        desktop().press(VK_ESCAPE);
    });
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

}  // namespace
