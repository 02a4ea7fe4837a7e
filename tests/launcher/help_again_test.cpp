// F1 after the help failure box has closed asks the help engine again and
// shows the box again, as the first time; the launcher stays open through
// both.
#include "help_engine.h"
#include "launcher_fixture.h"

namespace {

class HelpAgainTest : public LauncherTest {
protected:
    ~HelpAgainTest() override { shell::SetHelpRecorder({}); }
};

TEST_F(HelpAgainTest, F1AgainAfterTheBoxClosedShowsItAgain) {
    int calls = 0;
    shell::SetHelpRecorder([&](const shell::HelpCall&) { ++calls; });
    RunLauncher([&](const Launcher& l) {
        for (int round = 1; round <= 2; ++round) {
            desktop().press(VK_F1);
            Then([&, round] {
                SCOPED_TRACE(round);
                EXPECT_EQ(calls, round);
                ASSERT_EQ(desktop().modal_surfaces().size(), 1u);
                EXPECT_EQ(desktop().surface(desktop().modal_surfaces()[0])->desc.owner, l.surface);
                EXPECT_FALSE(IsWindowEnabled(l.hwnd));
            });
            desktop().press(VK_RETURN);
            Then([&, round] {
                SCOPED_TRACE(round);
                EXPECT_TRUE(desktop().modal_surfaces().empty());
                EXPECT_TRUE(IsWindowEnabled(l.hwnd));
                EXPECT_EQ(GetActiveWindow(), l.hwnd) << "the launcher has the keyboard again";
                EXPECT_FALSE(desktop().surface(l.surface)->destroyed);
            });
        }
        desktop().press(VK_ESCAPE);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

}  // namespace
