// The launcher dialog as an accessibility client reads it through
// WM_GETOBJECT: its three painted buttons in reading order, with their
// names, keys, states and places (the placeholders' rectangles on the
// screen), and their commands as default actions, which, as a click, do
// nothing while a message box is open.
#include <oleacc.h>

#include <string>

#include "accessibility_client.h"
#include "launcher_fixture.h"
#include "resource.h"

namespace {

// One expected painted button; its place in kButtons plus one is its accessible child id.
struct Button {
    const char* name;
    int placeholder;
    const char* shortcut;
    bool is_default;
};
// The order here is the reading order the tests expect, so child id N is kButtons[N-1]; only
// Install is marked as the default button.
constexpr Button kButtons[] = {
    {"Install", IDC_HOT_INSTALL, "I", true},
    {"Browse", IDC_HOT_BROWSE, "B", false},
    {"Exit", IDC_HOT_EXIT, "Esc", false},
};

class LauncherAccessibilityTest : public LauncherTest {};

TEST_F(LauncherAccessibilityTest, ThePaintedButtonsAreItsChildrenInReadingOrder) {
    // RunLauncher's result is the launcher's exit code; the Escape pressed at the end of this
    // callback closes the dialog, so 0 is expected.
    const int result = RunLauncher([&](const Launcher& l) {
        IAccessible* acc = ObjectOf(l.hwnd);
        ASSERT_NE(acc, nullptr);
        // The window itself, as the system describes a dialog.
        BSTR name = nullptr;
        EXPECT_EQ(acc->get_accName(Child(CHILDID_SELF), &name), S_OK);
        EXPECT_EQ(Narrow(name), WINDOW_TITLE_EN);
        VARIANT role;
        EXPECT_EQ(acc->get_accRole(Child(CHILDID_SELF), &role), S_OK);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_DIALOG);
        long count = 0;
        EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
        ASSERT_EQ(count, 3);
        for (LONG id = 1; id <= 3; ++id) {
            const Button& b = kButtons[id - 1];
            SCOPED_TRACE(b.name);
            // Preset to a non-null value so the later null check proves get_accChild wrote it;
            // S_FALSE with null means the child has no object of its own and the dialog answers
            // for it.
            IDispatch* full = reinterpret_cast<IDispatch*>(1);
            EXPECT_EQ(acc->get_accChild(Child(id), &full), S_FALSE);  // a simple element
            EXPECT_EQ(full, nullptr);
            EXPECT_EQ(acc->get_accName(Child(id), &name), S_OK);
            EXPECT_EQ(Narrow(name), b.name);
            EXPECT_EQ(acc->get_accRole(Child(id), &role), S_OK);
            EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
            BSTR text = nullptr;
            EXPECT_EQ(acc->get_accKeyboardShortcut(Child(id), &text), S_OK);
            EXPECT_EQ(Narrow(text), b.shortcut);
            EXPECT_EQ(acc->get_accDefaultAction(Child(id), &text), S_OK);
            EXPECT_EQ(Narrow(text), "Press");
            VARIANT state;
            EXPECT_EQ(acc->get_accState(Child(id), &state), S_OK);
            EXPECT_EQ((state.lVal & STATE_SYSTEM_DEFAULT) != 0, b.is_default);
            EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSABLE);
            // The hotspot on the screen is the placeholder's rectangle.
            RECT expected;
            ::GetWindowRect(GetDlgItem(l.hwnd, b.placeholder), &expected);
            // accLocation reports left, top, width and height; the right and bottom edges are
            // rebuilt as x + cx and y + cy to compare with the placeholder's screen rectangle.
            long x = 0, y = 0, cx = 0, cy = 0;
            EXPECT_EQ(acc->accLocation(&x, &y, &cx, &cy, Child(id)), S_OK);
            EXPECT_EQ(x, expected.left);
            EXPECT_EQ(y, expected.top);
            EXPECT_EQ(x + cx, expected.right);
            EXPECT_EQ(y + cy, expected.bottom);
        }
        // Id 4 is one past the three children, so the request is refused.
        EXPECT_EQ(acc->get_accName(Child(4), &name), E_INVALIDARG);
        acc->Release();
        desktop().press(VK_ESCAPE);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(LauncherAccessibilityTest, TheLitButtonIsHotTracked) {
    RunLauncher([&](const Launcher& l) {
        RECT browse;
        ::GetWindowRect(GetDlgItem(l.hwnd, IDC_HOT_BROWSE), &browse);
        // The pointer goes two pixels inside Browse's placeholder; the states are read in the
        // callback given to Then, so only after the move has been handled.
        desktop().move({browse.left + 2, browse.top + 2});
        Then([&] {
            IAccessible* acc = ObjectOf(l.hwnd);
            ASSERT_NE(acc, nullptr);
            for (LONG id = 1; id <= 3; ++id) {
                VARIANT state;
                EXPECT_EQ(acc->get_accState(Child(id), &state), S_OK);
                // Id 2 is Browse, the second entry in kButtons, and must be the only hot-tracked
                // child.
                EXPECT_EQ((state.lVal & STATE_SYSTEM_HOTTRACKED) != 0, id == 2) << kButtons[id - 1].name;
            }
            acc->Release();
        });
        desktop().press(VK_ESCAPE);
    });
}

TEST_F(LauncherAccessibilityTest, ADefaultActionRunsTheCommandUnlessAMessageBoxIsOpen) {
    // Each outcome starts at a value its check rejects, so a callback that never runs makes the
    // test fail.
    HRESULT while_box = S_OK;
    bool open_after = false;
    HRESULT exit_result = E_FAIL;
    const int result = RunLauncher([&](const Launcher& l) {
        desktop().press(VK_F1);  // the help failure box
        Then([&] {
            IAccessible* acc = ObjectOf(l.hwnd);
            ASSERT_NE(acc, nullptr);
            // Child 3 is Exit; while the box is open its default action must fail and leave the
            // launcher running.
            while_box = acc->accDoDefaultAction(Child(3));
            acc->Release();
            // The launcher window must still exist with exactly one modal surface, the help box.
            open_after = IsWindow(l.hwnd) && desktop().modal_surfaces().size() == 1;
        });
        // Once the box is closed, Exit's default action succeeds and ends the launcher, giving the
        // 0 checked below.
        desktop().press(VK_RETURN);  // closes the box
        Then([&] {
            IAccessible* acc = ObjectOf(l.hwnd);
            ASSERT_NE(acc, nullptr);
            exit_result = acc->accDoDefaultAction(Child(3));
            acc->Release();
        });
    });
    EXPECT_EQ(while_box, E_FAIL);
    EXPECT_TRUE(open_after);
    EXPECT_EQ(exit_result, S_OK);
    EXPECT_EQ(result, 0);  // Exit ended the launcher
}

}  // namespace
