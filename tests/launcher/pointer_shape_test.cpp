// The pointer's shape where the display hands over several moves at once
// (a burst that queued while the launcher was busy): each move's shape is
// settled before the next move is looked at, so the last move decides both
// the picture and the pointer. And over the launcher while the help box
// holds it disabled: the arrow, the picture untouched, clicks going nowhere.
#include "help_engine.h"
#include "launcher_fixture.h"

namespace {

class PointerShapeTest : public LauncherTest {
protected:
    ~PointerShapeTest() override { shell::SetHelpRecorder({}); }
};

struct BurstCase {
    const char* what;
    POINT first;
    POINT last;
    UINT picture;
    char cursor;
};

TEST_F(PointerShapeTest, InABurstOfMovesTheLastDecidesPictureAndPointer) {
    const BurstCase cases[] = {
        {"onto Install, then off it onto the photograph", {400, 130}, {100, 100}, IDB_MENU_NORMAL, 'A'},
        {"onto Exit, then off it below the picture", {400, 250}, {240, 360}, IDB_MENU_NORMAL, 'A'},
        {"from the photograph onto Browse", {100, 100}, {400, 190}, IDB_MENU_BROWSE, 'H'},
        {"from Install straight onto Exit", {400, 130}, {400, 250}, IDB_MENU_EXIT, 'H'},
    };
    RunLauncher([&](const Launcher&) {
        for (const BurstCase& c : cases) {
            MoveTo({10, 300});
            desktop().together([&] {
                MoveTo(c.first);
                MoveTo(c.last);
            });
            Then([this, &c] {
                SCOPED_TRACE(c.what);
                EXPECT_EQ(FrameDiffersFrom(c.picture), "") << "shows picture " << ShownPicture();
                EXPECT_EQ(CursorShown(), c.cursor);
            });
        }
        desktop().press(VK_ESCAPE);
    });
}

TEST_F(PointerShapeTest, OverTheLauncherDisabledByTheHelpBoxTheArrowAndNoFeedback) {
    int helpCalls = 0;
    shell::SetHelpRecorder([&](const shell::HelpCall&) { ++helpCalls; });
    RunLauncher([&](const Launcher& l) {
        MoveTo({400, 130});  // over Install: the hand
        Then([&] { ASSERT_EQ(CursorShown(), 'H'); });
        desktop().press(VK_F1);
        MoveTo({400, 131});
        Then([&] {
            ASSERT_EQ(desktop().modal_surfaces().size(), 1u);
            EXPECT_EQ(CursorShown(), 'A') << "the arrow over the disabled launcher";
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "") << "the picture stays as it was";
        });
        MoveTo({100, 100});
        desktop().button(display::Button::Left, true);
        desktop().button(display::Button::Left, false);
        MoveTo({400, 250});
        desktop().button(display::Button::Left, true);
        desktop().button(display::Button::Left, false);
        Then([&] {
            EXPECT_EQ(desktop().modal_surfaces().size(), 1u) << "the box stays open";
            EXPECT_FALSE(desktop().surface(l.surface)->destroyed) << "Exit was not reached";
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "");
            EXPECT_EQ(CursorShown(), 'A');
            EXPECT_EQ(helpCalls, 1);
        });
        desktop().press(VK_RETURN);
        MoveTo({400, 190});
        Then([&] {
            EXPECT_TRUE(desktop().modal_surfaces().empty());
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_BROWSE), "") << "enabled again, it answers the pointer";
            EXPECT_EQ(CursorShown(), 'H');
        });
        desktop().press(VK_ESCAPE);
    });
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

}  // namespace
