// The desktop minimising the launcher (its taskbar button, a window
// manager's iconify) and restoring it: the window's minimised state follows,
// and restored it is painted anew and answers the pointer as before.
#include "launcher_fixture.h"

namespace {

class DesktopMinimiseTest : public LauncherTest {};

TEST_F(DesktopMinimiseTest, TheLauncherIsIconicWhileTheDesktopHasItMinimisedAndPaintsAgainWhenRestored) {
    RunLauncher([&](const Launcher& l) {
        auto presents = std::make_shared<int>(0);
        MoveTo({400, 130});
        desktop().minimise(l.surface);
        Then([&, presents] {
            EXPECT_TRUE(IsIconic(l.hwnd));
            EXPECT_TRUE(IsWindowVisible(l.hwnd));
            EXPECT_FALSE(desktop().surface(l.surface)->visible);
            *presents = desktop().surface(l.surface)->presents;
        });
        desktop().minimise(l.surface, false);
        Then([&, presents] {
            EXPECT_FALSE(IsIconic(l.hwnd));
            EXPECT_TRUE(desktop().surface(l.surface)->visible);
            EXPECT_GT(desktop().surface(l.surface)->presents, *presents) << "not painted on restore";
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "");
        });
        MoveTo({100, 100});
        Then([&] {
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_NORMAL), "");
            EXPECT_EQ(CursorShown(), 'A');
        });
        desktop().press(VK_ESCAPE);
    });
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

}  // namespace
