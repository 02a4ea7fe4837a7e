// The launcher run from a resource set that lacks one of its resources:
// without the dialog template it ends having shown nothing; without its
// title string the window has an empty title and is otherwise the same;
// without the plain picture the control starts with none, and the first
// swap hands it a picture and deletes nothing.
#include "launcher_fixture.h"
#include "launcher_size.h"
#include "resources_without.h"

namespace {

constexpr std::uint16_t kDialogType = 5;  // RT_DIALOG
constexpr std::uint16_t kStringType = 6;  // RT_STRING
constexpr std::uint16_t kBitmapType = 2;  // RT_BITMAP

class MissingResourcesTest : public LauncherTest {
protected:
    // The one visible top-level window, whatever its title.
    static HWND OnlyWindow() {
        std::vector<HWND> shown;
        EnumWindows(
            [](HWND hwnd, LPARAM list) {
                if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&shown));
        return shown.size() == 1 ? shown[0] : nullptr;
    }
};

TEST_F(MissingResourcesTest, WithoutTheDialogTemplateTheApplicationEndsHavingShownNothing) {
    ResourcesWithout resources(kDialogType, IDD_LAUNCHER);
    std::string line;
    AfxWinMain(resources.handle(), nullptr, line.data(), SW_SHOWDEFAULT);
    EXPECT_EQ(desktop().surface(1), nullptr) << "a surface was made";
    EXPECT_TRUE(desktop().stacking().empty());
    EXPECT_EQ(starved_, 0) << "it waited for input";
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
}

TEST_F(MissingResourcesTest, WithoutTheTitleStringTheTitleIsEmptyAndNothingElseChanges) {
    ResourcesWithout resources(kStringType, 1);  // the block of the launcher's two strings
    desktop().run([&] {
        launcher_.hwnd = OnlyWindow();
        ASSERT_NE(launcher_.hwnd, nullptr);
        launcher_.surface = SurfaceOf(launcher_.hwnd);
        ASSERT_NE(launcher_.surface, 0u);
        ::GetWindowRect(launcher_.hwnd, &launcher_.window);
        EXPECT_EQ(GetWindowTextLengthA(launcher_.hwnd), 0);
        const display::headless::SurfaceRecord* s = desktop().surface(launcher_.surface);
        EXPECT_EQ(s->desc.title, "");
        EXPECT_TRUE(s->visible);
        EXPECT_EQ(launcher_.window.left, 271);
        EXPECT_EQ(launcher_.window.top, 183);
        EXPECT_EQ(launcher_.window.right - launcher_.window.left, test_support::kLauncherWidth);
        EXPECT_EQ(launcher_.window.bottom - launcher_.window.top, test_support::kLauncherHeight);
        EXPECT_FALSE(s->big_icon.pixels.empty());
        EXPECT_EQ(FrameDiffersFrom(IDB_MENU_NORMAL), "");
        MoveTo({400, 130});
        Then([this] {
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "");
            EXPECT_EQ(CursorShown(), 'H');
        });
        desktop().press(VK_ESCAPE);
    });
    std::string line;
    AfxWinMain(resources.handle(), nullptr, line.data(), SW_SHOWDEFAULT);
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

TEST_F(MissingResourcesTest, WithoutThePlainPictureTheFirstSwapDeletesNothing) {
    ResourcesWithout resources(kBitmapType, IDB_MENU_NORMAL);
    RunLauncher(
        [&](const Launcher&) {
            ASSERT_EQ(PictureHandle(), nullptr) << "the control loaded no picture";
            const DWORD objects = GdiObjects();
            MoveTo({400, 130});
            Then([this, objects] {
                EXPECT_NE(PictureHandle(), nullptr);
                EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "");
                EXPECT_EQ(GdiObjects(), objects + 1) << "the new picture, and nothing deleted";
            });
            MoveTo({100, 100});  // the plain picture fails to load: Install stays lit
            Then([this, objects] {
                EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "");
                EXPECT_EQ(GdiObjects(), objects + 1);
            });
            desktop().press(VK_ESCAPE);
        },
        resources.handle());
}

}  // namespace
