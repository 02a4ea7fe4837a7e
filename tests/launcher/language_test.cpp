// The launcher under a German locale (LANG=de_DE.UTF-8, set before the
// program's first resource is looked up): its title, its pictures plain and
// lit, and the class library's help failure message, all in German; the
// window, the icon and the cursor are the U.S. English ones.
#include <cstdlib>

#include <oleacc.h>

#include "accessibility_client.h"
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
        EXPECT_EQ(s->desc.title, WINDOW_TITLE_DE);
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

// A BSTR answer as UTF-16 (the BSTR is freed).
std::u16string Wide(BSTR text) {
    std::u16string out(text ? text : u"", SysStringLen(text));
    SysFreeString(text);
    return out;
}

TEST_F(GermanLauncherTest, TheButtonsAreNamedAndDescribedInGerman) {
    struct Button {
        const char16_t* name;
        const char16_t* description;
        const char16_t* key;
    };
    const Button buttons[] = {
        {u"Installieren", u"Startet die Installation von diesem Datenträger.", u"I"},
        {u"Durchsuchen", u"Öffnet diesen Datenträger im Dateimanager.", u"B"},
        {u"Beenden", u"Schließt dieses Fenster.", u"Esc"},
    };
    RunLauncher([&](const Launcher& l) {
        IAccessible* acc = ObjectOf(l.hwnd);
        ASSERT_NE(acc, nullptr);
        for (LONG id = 1; id <= 3; ++id) {
            const Button& b = buttons[id - 1];
            BSTR text = nullptr;
            EXPECT_EQ(acc->get_accName(Child(id), &text), S_OK);
            EXPECT_EQ(Wide(text), b.name);
            EXPECT_EQ(acc->get_accDescription(Child(id), &text), S_OK);
            EXPECT_EQ(Wide(text), b.description);
            EXPECT_EQ(acc->get_accKeyboardShortcut(Child(id), &text), S_OK);
            EXPECT_EQ(Wide(text), b.key);
            EXPECT_EQ(acc->get_accDefaultAction(Child(id), &text), S_OK);
            EXPECT_EQ(Wide(text), u"Drücken");
        }
        acc->Release();
        desktop().press(VK_ESCAPE);
    });
}

}  // namespace
