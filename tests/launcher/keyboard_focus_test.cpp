// The painted buttons in keyboard focus, as a dialog's push buttons: the
// focus starts on Install (the default button, which Enter runs), Tab and
// Shift+Tab move it in the template's order and the arrow keys within the
// row of buttons, wrapping; Space presses the focused button on its
// release. The focused button is lit once the keyboard has moved the focus
// (the focus cues show from the first Tab or arrow key); the pointer lights
// what it is over as before, and the last input wins. Accessibility
// clients hear the focus move (EVENT_OBJECT_FOCUS of the placeholder, the
// button named by the dialog's get_accFocus) and each button lit or put
// out (EVENT_OBJECT_STATECHANGE of its child id).
#include <oleacc.h>

#include <string>
#include <vector>

#include "accessibility_client.h"
#include "launcher_fixture.h"

namespace {

class KeyboardFocusTest : public LauncherTest {
protected:
    // The accessibility child (1 Install, 2 Browse, 3 Exit) that the
    // dialog says has the focus; 0 for none, -1 where it does not answer.
    static LONG FocusedChild(HWND dialog) {
        IAccessible* acc = ObjectOf(dialog);
        if (!acc) return -1;
        VARIANT focus;
        VariantInit(&focus);
        const HRESULT hr = acc->get_accFocus(&focus);
        LONG child = hr == S_OK && focus.vt == VT_I4 ? focus.lVal : hr == S_OK ? -1 : 0;
        LONG focused_states = 0;
        for (LONG id = 1; id <= 3; ++id) {
            VARIANT state;
            if (acc->get_accState(Child(id), &state) == S_OK && (state.lVal & STATE_SYSTEM_FOCUSED))
                focused_states = focused_states * 10 + id;
        }
        acc->Release();
        // The state says the same as get_accFocus, for one button only.
        return focused_states == child ? child : -2;
    }

    void ShiftTab() {
        desktop().key(VK_SHIFT, true, false, display::kShift);
        desktop().press(VK_TAB, display::kShift);
        desktop().key(VK_SHIFT, false);
    }

    // Checks, once the steps so far ran, which button has the focus and
    // which picture shows.
    void Expect(const char* what, LONG child, UINT picture) {
        Then([this, what, child, picture] {
            SCOPED_TRACE(what);
            EXPECT_EQ(FocusedChild(launcher_.hwnd), child);
            EXPECT_EQ(ShownPicture(), picture);
        });
    }
};

TEST_F(KeyboardFocusTest, TheFocusStartsOnInstallAndTabShiftTabAndTheArrowsMoveItLightingIt) {
    const int result = RunLauncher([&](const Launcher&) {
        // Nothing is lit before the keyboard moves the focus.
        Expect("at the start", 1, IDB_MENU_NORMAL);
        desktop().press(VK_TAB);
        Expect("Tab", 2, IDB_MENU_BROWSE);
        desktop().press(VK_TAB);
        Expect("Tab again", 3, IDB_MENU_EXIT);
        desktop().press(VK_TAB);
        Expect("Tab wraps", 1, IDB_MENU_INSTALL);
        ShiftTab();
        Expect("Shift+Tab wraps back", 3, IDB_MENU_EXIT);
        desktop().press(VK_DOWN);
        Expect("Down wraps", 1, IDB_MENU_INSTALL);
        desktop().press(VK_UP);
        Expect("Up wraps back", 3, IDB_MENU_EXIT);
        desktop().press(VK_LEFT);
        Expect("Left", 2, IDB_MENU_BROWSE);
        desktop().press(VK_RIGHT);
        Expect("Right", 3, IDB_MENU_EXIT);
        desktop().press(VK_ESCAPE);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(KeyboardFocusTest, ThePointerLightsWhatItIsOverAndTheLastInputWins) {
    RunLauncher([&](const Launcher&) {
        MoveTo({380, 250});  // over Exit
        Expect("the pointer over Exit", 1, IDB_MENU_EXIT);
        desktop().press(VK_TAB);
        Expect("Tab after it", 2, IDB_MENU_BROWSE);
        // The system's move to where the pointer is (after a window came or
        // went) is no input.
        MoveTo({380, 250});
        Expect("a move to the same point", 2, IDB_MENU_BROWSE);
        MoveTo({381, 250});
        Expect("the pointer moving over Exit", 2, IDB_MENU_EXIT);
        MoveTo({100, 100});
        Expect("the pointer on the photograph", 2, IDB_MENU_NORMAL);
        desktop().press(VK_DOWN);
        Expect("Down after it", 3, IDB_MENU_EXIT);
        desktop().press(VK_ESCAPE);
    });
}

TEST_F(KeyboardFocusTest, SpacePressesTheFocusedButtonOnItsRelease) {
    bool open_while_held = false;
    const int result = RunLauncher([&](const Launcher& l) {
        // A release whose press the launcher never saw presses nothing.
        desktop().key(VK_SPACE, false);
        ShiftTab();  // Exit
        desktop().key(VK_SPACE, true);
        desktop().key(VK_SPACE, true, true);
        Then([&] { open_while_held = IsWindow(l.hwnd) != FALSE; });
        desktop().key(VK_SPACE, false);
    });
    EXPECT_TRUE(open_while_held);
    EXPECT_EQ(result, 0);  // Exit ended the launcher
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

TEST_F(KeyboardFocusTest, SpaceWhoseButtonLostTheFocusMeanwhilePressesNothing) {
    bool open_after = false;
    RunLauncher([&](const Launcher& l) {
        ShiftTab();  // Exit
        desktop().key(VK_SPACE, true);
        desktop().press(VK_TAB);  // Install
        desktop().key(VK_SPACE, false);
        Then([&] { open_after = IsWindow(l.hwnd) != FALSE; });
        desktop().press(VK_ESCAPE);
    });
    EXPECT_TRUE(open_after);
}

// An event of a window's client object: the window's control id (0 for
// the dialog) and the child id.
struct Heard {
    DWORD event;
    int control;
    LONG child;
    bool operator==(const Heard& o) const { return event == o.event && control == o.control && child == o.child; }
};
std::vector<Heard> g_heard;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    const bool child_window = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    if (idObject == OBJID_CLIENT) g_heard.push_back({event, child_window ? GetDlgCtrlID(hwnd) : 0, idChild});
}

TEST_F(KeyboardFocusTest, AccessibilityClientsHearTheFocusMoveAndEachButtonLitOrPutOut) {
    HWINEVENTHOOK hook = nullptr;
    std::vector<Heard> on_hover, on_tab;
    RunLauncher([&](const Launcher&) {
        hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE, nullptr, Listen, 0, 0, WINEVENT_INCONTEXT);
        g_heard.clear();
        MoveTo({380, 250});  // lights Exit
        Then([&] { on_hover = g_heard, g_heard.clear(); });
        desktop().press(VK_TAB);  // to Browse, lit
        Then([&] {
            on_tab = g_heard;
            UnhookWinEvent(hook);
        });
        desktop().press(VK_ESCAPE);
    });
    EXPECT_EQ(on_hover, (std::vector<Heard>{{EVENT_OBJECT_STATECHANGE, 0, 3}}));
    // The placeholder takes the focus, then Exit goes out and Browse is lit.
    EXPECT_EQ(on_tab, (std::vector<Heard>{{EVENT_OBJECT_FOCUS, IDC_HOT_BROWSE, CHILDID_SELF},
                                          {EVENT_OBJECT_STATECHANGE, 0, 3},
                                          {EVENT_OBJECT_STATECHANGE, 0, 2}}));
}

TEST_F(KeyboardFocusTest, EnterRunsInstallWhereverTheFocusIs) {
    RunLauncher([&](const Launcher&) {
        desktop().press(VK_TAB);  // Browse
        desktop().press(VK_RETURN);
        Then([this] {
            // Install's box: no Setup on this desktop's drive.
            const std::vector<display::SurfaceId> boxes = desktop().modal_surfaces();
            ASSERT_EQ(boxes.size(), 1u);
            const std::string caption = desktop().surface(boxes.back())->desc.title;
            EXPECT_NE(BoxText(FindWindowA("#32770", caption.c_str())).find("not found"), std::string::npos);
        });
        desktop().press(VK_RETURN);
        desktop().press(VK_ESCAPE);
    });
}

}  // namespace
