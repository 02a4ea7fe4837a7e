// The dialog manager: what WM_INITDIALOG sees, the modal loop ended by
// keys and by the close request, EndDialog's timing, and failed creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"
#include "windows.h"

namespace {

// A DLGTEMPLATEEX with the dialog font, built in memory as a resource
// compiler lays it out.
class TemplateBuilder {
public:
    // `window_class` names the dialog's own window class; nullptr for the
    // system dialog class.
    TemplateBuilder(DWORD style, short cx, short cy, WORD point_size = 8, const char* window_class = nullptr) {
        // Version 1 followed by the 0xFFFF signature marks the extended template layout.
        Word(1);
        Word(0xFFFF);
        Dword(0);  // help id
        Dword(0);  // extended style
        // DS_SETFONT is forced on because the point size, weight, charset and face written at the
        // end are only present in a template that has it.
        Dword(style | DS_SETFONT);
        // Remembers where the item count sits; each Item call increments that word, so the count
        // stays right however many items follow.
        count_at_ = words_.size();
        Word(0);
        // The dialog's x and y are left at zero; cx and cy are in dialog units.
        for (short v : {short{0}, short{0}, cx, cy}) Word(static_cast<WORD>(v));
        Word(0);  // no menu
        if (window_class) {
            String(window_class);
        } else {
            Word(0);  // the system dialog class
        }
        String("Test");
        Word(point_size);
        Word(FW_NORMAL);
        Word(0x0100);  // not italic; DEFAULT_CHARSET
        String("MS Sans Serif");
    }

    TemplateBuilder& Item(DWORD style, short x, short y, short cx, short cy, DWORD id, WORD class_ordinal,
                          const char* text) {
        return Item(style, x, y, cx, cy, id, nullptr, class_ordinal, text);
    }
    TemplateBuilder& Item(DWORD style, short x, short y, short cx, short cy, DWORD id, const char* class_name,
                          WORD class_ordinal, const char* text) {
        // words_ holds 16-bit words, so an odd count means the next item would start on a 2-byte
        // boundary; one padding word brings it to the 4-byte boundary each item needs.
        if (words_.size() % 2) Word(0);
        Dword(0);
        Dword(0);
        // Every item is made a visible child, whatever style the caller passes.
        Dword(style | WS_CHILD | WS_VISIBLE);
        for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
        Dword(id);
        if (class_name) {
            String(class_name);
        } else {
            // 0xFFFF followed by an ordinal names a predefined class in place of a class name
            // string.
            Word(0xFFFF);
            Word(class_ordinal);
        }
        String(text);
        Word(0);  // no creation data
        ++words_[count_at_];
        return *this;
    }

    // Points into words_, so the template holds only while this builder lives and gets no further
    // items.
    LPCDLGTEMPLATEA get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(words_.data()); }

private:
    void Word(WORD w) { words_.push_back(w); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    // Each byte is widened to one 16-bit word; the cast through unsigned char keeps bytes of 0x80
    // and above from sign-extending.
    void String(const char* s) {
        while (*s) Word(static_cast<WORD>(static_cast<unsigned char>(*s++)));
        Word(0);
    }

    std::vector<WORD> words_;
    std::size_t count_at_ = 0;
};

// The predefined class ordinals of the button and static controls.
constexpr WORD kButton = 0x0080;
constexpr WORD kStatic = 0x0082;

// A label, a default OK button and a Cancel button, in that order.
TemplateBuilder OkCancelTemplate() {
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 60);
    // Only OK carries WS_GROUP, so OK and Cancel form one group that the arrow keys move within;
    // the tab order follows template order.
    t.Item(SS_LEFT, 5, 5, 100, 10, 10, kStatic, "Label")
        .Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 5, 40, 50, 14, IDOK, kButton, "OK")
        .Item(BS_PUSHBUTTON | WS_TABSTOP, 60, 40, 50, 14, IDCANCEL, kButton, "Cancel");
    return t;
}

class DialogTest : public HeadlessTest {};

struct InitSeen {
    bool called = false;
    bool visible = true;
    std::vector<int> ids;
    bool controls_have_dialog_font = true;
    HWND focus_candidate = nullptr;
};

// lParam is the InitSeen handed to the dialog's creation, and wParam the control the dialog
// manager proposes for the focus.
INT_PTR CALLBACK RecordInit(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_INITDIALOG) return FALSE;
    auto* seen = reinterpret_cast<InitSeen*>(lParam);
    seen->called = true;
    seen->visible = IsWindowVisible(dialog);
    const LRESULT font = SendMessageA(dialog, WM_GETFONT, 0, 0);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        seen->ids.push_back(GetDlgCtrlID(c));
        // A dialog with no font counts as a mismatch, so the check cannot pass by comparing zero
        // with zero.
        if (!font || SendMessageA(c, WM_GETFONT, 0, 0) != font) seen->controls_have_dialog_font = false;
    }
    seen->focus_candidate = reinterpret_cast<HWND>(wParam);
    // TRUE lets the dialog manager put the focus on the proposed control.
    return TRUE;
}

TEST_F(DialogTest, InitDialogSeesTheWindowHiddenWithItsControlsInTemplateOrder) {
    const TemplateBuilder t = OkCancelTemplate();
    InitSeen seen;
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.get(), nullptr, RecordInit,
                                             reinterpret_cast<LPARAM>(&seen));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(seen.called);
    EXPECT_FALSE(seen.visible);
    EXPECT_EQ(seen.ids, (std::vector<int>{10, IDOK, IDCANCEL}));
    EXPECT_TRUE(seen.controls_have_dialog_font);
    EXPECT_EQ(seen.focus_candidate, GetDlgItem(dialog, IDOK));
    // Shown after WM_INITDIALOG, as the template asks, with the focus on
    // the first tab stop since WM_INITDIALOG returned TRUE.
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    // DM_GETDEFID puts DC_HASDEFID in the high word when a default button exists, here the
    // BS_DEFPUSHBUTTON OK.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

// Ends the dialog with the id of the command that arrived, so DialogBox's result names the button
// pressed, and IDCANCEL stands for Escape and the close request.
INT_PTR CALLBACK EndOnCommand(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

struct ModalCase {
    const char* what;
    std::vector<unsigned> keys;  // pressed in turn; none: the close request
    INT_PTR result;
};

TEST_F(DialogTest, KeysAndTheCloseRequestEndTheModalDialog) {
    const ModalCase cases[] = {
        {"Escape", {VK_ESCAPE}, IDCANCEL},
        {"close request", {}, IDCANCEL},
        {"Enter presses the default button", {VK_RETURN}, IDOK},
        {"Space presses the focused button", {VK_SPACE}, IDOK},
        {"Tab moves on; Enter presses the focused button", {VK_TAB, VK_RETURN}, IDCANCEL},
        {"Shift+Tab wraps round backwards", {VK_SHIFT, VK_TAB, VK_SPACE}, IDCANCEL},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateBuilder t = OkCancelTemplate();
        if (c.keys.empty()) {
            // With no keys, the close request is made from inside the modal loop, against the
            // surface of the window active by then, which is the dialog.
            desktop().run([this] { desktop().request_close(SurfaceOf(GetActiveWindow())); });
        } else if (c.keys[0] == VK_SHIFT) {
            // Shift is held around the Tab and the Tab carries the shift modifier, so the dialog
            // sees Shift+Tab; from OK it wraps back to Cancel, which Space then presses.
            desktop().key(VK_SHIFT, true);
            desktop().press(VK_TAB, display::kShift);
            desktop().key(VK_SHIFT, false);
            desktop().press(c.keys[2]);
        } else {
            // Keys are queued before DialogBoxIndirectParamA runs and reach the dialog once its
            // loop waits for input, with the focus starting on OK.
            for (unsigned vk : c.keys) desktop().press(vk);
        }
        EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), nullptr, EndOnCommand, 0), c.result);
        Pump();
    }
}

// The centre of a control in screen coordinates.
display::Point CentreOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(DialogTest, AButtonClicksOnlyWhenTheMouseIsReleasedOverIt) {
    const TemplateBuilder t = OkCancelTemplate();
    bool pushed_while_held = false;
    bool released_while_outside = true;
    desktop().run([&] {
        HWND cancel = GetDlgItem(GetActiveWindow(), IDCANCEL);
        const display::Point at = CentreOf(cancel);
        desktop().move(at);
        desktop().button(display::Button::Left, true);
        // Sampled inside the loop after the press, while the mouse is still held over Cancel.
        desktop().run([&, cancel] { pushed_while_held = SendMessageA(cancel, BM_GETSTATE, 0, 0) & BST_PUSHED; });
        desktop().move({at.x, at.y - 40});  // off the button, still over the dialog
        desktop().run([&, cancel] { released_while_outside = SendMessageA(cancel, BM_GETSTATE, 0, 0) & BST_PUSHED; });
        desktop().button(display::Button::Left, false);
        // No Cancel came of that: a click on OK ends the dialog.
        desktop().click(CentreOf(GetDlgItem(GetActiveWindow(), IDOK)));
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), nullptr, EndOnCommand, 0), IDOK);
    EXPECT_TRUE(pushed_while_held);
    EXPECT_FALSE(released_while_outside);

    desktop().run([this] { desktop().click(CentreOf(GetDlgItem(GetActiveWindow(), IDCANCEL))); });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), nullptr, EndOnCommand, 0), IDCANCEL);
}

TEST_F(DialogTest, DsCenterCentresTheDialogInTheWorkArea) {
    TemplateBuilder t(WS_POPUP | WS_BORDER | DS_CENTER, 100, 40);
    HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, EndOnCommand, 0);
    ASSERT_TRUE(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    const display::Rect work = desktop().screen().work_area;
    // Centring takes half the room left over: with a work area from 0 to 1000 and a dialog 200
    // wide, left is 0 + (1000 - 200) / 2 = 400.
    EXPECT_EQ(r.left, work.left + (work.right - work.left - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2);
}

struct EndTiming {
    HWND owner = nullptr;
    bool owner_enabled_while_open = true;
    bool visible_after_end_dialog = false;
    bool later_message_seen = false;
};

INT_PTR CALLBACK EndInHandler(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
    // EndTiming arrives only with WM_INITDIALOG, so it is kept here for the posted messages
    // handled later.
    static EndTiming* timing = nullptr;
    switch (msg) {
    case WM_INITDIALOG:
        timing = reinterpret_cast<EndTiming*>(lParam);
        // Posted during initialisation, both wait in the queue in this order until the modal loop
        // reads them.
        PostMessageA(dialog, WM_APP, 0, 0);
        PostMessageA(dialog, WM_APP + 1, 0, 0);
        return TRUE;
    case WM_APP:
        timing->owner_enabled_while_open = IsWindowEnabled(timing->owner);
        // The window is still visible just after EndDialog, and the loop stops once this message
        // is handled, so WM_APP + 1 is never dispatched.
        EndDialog(dialog, 42);
        timing->visible_after_end_dialog = IsWindowVisible(dialog);
        return TRUE;
    case WM_APP + 1: timing->later_message_seen = true; return TRUE;
    default: return FALSE;
    }
}

TEST_F(DialogTest, EndDialogEndsTheLoopOnceTheMessageInHandIsHandled) {
    EndTiming timing;
    // A window of the system dialog class serves as owner; the modal loop disables it while the
    // dialog runs.
    timing.owner = CreateWindowExA(0, "#32770", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_TRUE(timing.owner);
    const TemplateBuilder t = OkCancelTemplate();
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), timing.owner, EndInHandler, reinterpret_cast<LPARAM>(&timing)),
              42);
    EXPECT_FALSE(timing.owner_enabled_while_open);
    EXPECT_TRUE(timing.visible_after_end_dialog);
    EXPECT_FALSE(timing.later_message_seen);
    // Once the loop ends, the owner is enabled again and takes back the activation.
    EXPECT_TRUE(IsWindowEnabled(timing.owner));
    EXPECT_EQ(GetActiveWindow(), timing.owner);
}

INT_PTR CALLBACK EndAtInit(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // lParam reaches only WM_INITDIALOG, so it is stored in DWLP_USER for the WM_SHOWWINDOW
        // that would report the dialog shown.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        // Ending here, before the template's WS_VISIBLE takes effect, must keep the dialog from
        // ever being shown, while 7 still comes back as the result.
        EndDialog(dialog, 7);
    } else if (msg == WM_SHOWWINDOW && wParam) {
        *reinterpret_cast<bool*>(GetWindowLongPtrA(dialog, DWLP_USER)) = true;
    }
    return FALSE;
}

TEST_F(DialogTest, EndDialogDuringInitDialogNeverShowsTheDialog) {
    bool shown = false;
    const TemplateBuilder t = OkCancelTemplate();
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), nullptr, EndAtInit, reinterpret_cast<LPARAM>(&shown)), 7);
    EXPECT_FALSE(shown);
}

TEST_F(DialogTest, AMissingTemplateOrControlClassFailsTheDialog) {
    // Resource 9999 is not in the module, so the dialog fails with -1 before any window exists.
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9999), nullptr, EndOnCommand, 0), -1);
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, 100, 50);
    // An item of an unregistered class: its control cannot be made, and the whole dialog fails
    // with it.
    t.Item(0, 0, 0, 10, 10, 5, "NoSuchClass", 0, "");
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), nullptr, EndOnCommand, 0), -1);
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, t.get(), nullptr, EndOnCommand, 0), nullptr);
    std::vector<HWND> left;
    EnumWindows(
        [](HWND hwnd, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&left));
    EXPECT_TRUE(left.empty());
}

struct LimitCase {
    const char* what;
    short cx, cy;  // dialog units
    WORD point_size;
    bool made;
};

// Templates whose font or window would cost without bound are refused
// before anything is made; the largest accepted ones are made.
TEST_F(DialogTest, TemplatesBeyondTheLimitsFailCleanly) {
    const LimitCase cases[] = {
        {"the largest font", 1, 1, 144, true},
        {"a font beyond it", 1, 1, 1000, false},
        {"a side beyond 32767 pixels", 32767, 10, 8, false},
        {"a square dialog of 32767 units", 32767, 32767, 8, false},
        {"sides within, frame memory beyond", 5000, 3000, 8, false},
        {"a wide strip within both", 20000, 50, 8, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateBuilder t(WS_POPUP | WS_VISIBLE, c.cx, c.cy, c.point_size);
        t.Item(SS_LEFT, 0, 0, 1, 1, 10, kStatic, "x");
        bool shown = false;
        SetLastError(0);
        // A made template ends at WM_INITDIALOG through EndAtInit with 7; a refused one gives -1
        // and ERROR_INVALID_PARAMETER.
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), nullptr, EndAtInit, reinterpret_cast<LPARAM>(&shown)),
                  c.made ? 7 : -1);
        if (!c.made) { EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)); }
        // The modeless dialog outlives EndAtInit's EndDialog, so when made it is the one window
        // counted and destroyed below.
        EXPECT_EQ(CreateDialogIndirectParamA(nullptr, t.get(), nullptr, EndAtInit, reinterpret_cast<LPARAM>(&shown)) !=
                      nullptr,
                  c.made);
        std::vector<HWND> left;
        EnumWindows(
            [](HWND hwnd, LPARAM list) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&left));
        // Destroying what is left keeps this case's window out of the next case's count.
        for (HWND hwnd : left) DestroyWindow(hwnd);
        EXPECT_EQ(left.size(), c.made ? 1u : 0u);
    }
}

// A dialog of its own window class, whose procedure is not the dialog
// manager's, still gives back its template font and its state when it goes.
TEST_F(DialogTest, ADialogOfItsOwnClassLeavesNothingBehind) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    // DLGWINDOWEXTRA reserves the extra window bytes a dialog keeps the dialog manager's state in.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "OwnDialogClass";
    ASSERT_TRUE(RegisterClassA(&wc));
    // The GDI object count before any dialog; the template font made for each dialog must be
    // released when it is destroyed, round after round.
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 3; ++i) {
        TemplateBuilder t(WS_POPUP | WS_CAPTION, 160, 60, 8, "OwnDialogClass");
        t.Item(SS_LEFT, 5, 5, 100, 10, 10, kStatic, "Label");
        // No dialog procedure: the class's DefWindowProcA handles the messages.
        HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, nullptr, 0);
        ASSERT_NE(dialog, nullptr);
        DestroyWindow(dialog);
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before) << "round " << i;
    }
    UnregisterClassA("OwnDialogClass", nullptr);
}

}  // namespace

namespace {

struct CueSeen {
    std::vector<int> next_control;  // the control ids WM_NEXTDLGCTL named
    WORD cues_at_start = 0;         // WM_QUERYUISTATE of the dialog and of a control
    WORD control_cues_at_start = 0;
    WORD cues_after = 0;
    WORD control_cues_after = 0;
    int updates = 0;  // WM_UPDATEUISTATE the dialog got
};
// Global because the dialog is started with 0 for WM_INITDIALOG, so the procedure gets no pointer
// to write to.
CueSeen g_cues;

INT_PTR CALLBACK WatchCues(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // WM_QUERYUISTATE answers with the UISF flags in force for the window; asking the OK
        // control too shows whether the state reached the controls.
        g_cues.cues_at_start = static_cast<WORD>(SendMessageA(dialog, WM_QUERYUISTATE, 0, 0));
        g_cues.control_cues_at_start = static_cast<WORD>(SendDlgItemMessageA(dialog, IDOK, WM_QUERYUISTATE, 0, 0));
        return TRUE;
    case WM_NEXTDLGCTL:
        // A nonzero low word of lParam means wParam is the control's handle, the form each move
        // here takes.
        if (LOWORD(lParam)) g_cues.next_control.push_back(GetDlgCtrlID(reinterpret_cast<HWND>(wParam)));
        // FALSE leaves the move to the default handling, so the focus still changes.
        return FALSE;
    case WM_UPDATEUISTATE: ++g_cues.updates; return FALSE;
    case WM_COMMAND:
        // At Escape's WM_COMMAND the cues reflect every move made before it.
        g_cues.cues_after = static_cast<WORD>(SendMessageA(dialog, WM_QUERYUISTATE, 0, 0));
        g_cues.control_cues_after = static_cast<WORD>(SendDlgItemMessageA(dialog, IDOK, WM_QUERYUISTATE, 0, 0));
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default: return FALSE;
    }
}

TEST_F(DialogTest, TabAndTheArrowsMoveTheFocusThroughNextDlgCtlAndShowTheFocusCues) {
    g_cues = {};
    const TemplateBuilder t = OkCancelTemplate();
    desktop().press(VK_TAB);    // Cancel
    desktop().press(VK_RIGHT);  // OK, within the group
    desktop().press(VK_TAB);    // Cancel
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), nullptr, WatchCues, 0), IDCANCEL);
    EXPECT_EQ(g_cues.next_control, (std::vector<int>{IDCANCEL, IDOK, IDCANCEL}));
    // Hidden at first, the focus cues show from the first move on, in the
    // dialog and its controls; the state changed once.
    EXPECT_EQ(g_cues.cues_at_start, UISF_HIDEFOCUS | UISF_HIDEACCEL);
    EXPECT_EQ(g_cues.control_cues_at_start, UISF_HIDEFOCUS | UISF_HIDEACCEL);
    EXPECT_EQ(g_cues.cues_after, UISF_HIDEACCEL);
    EXPECT_EQ(g_cues.control_cues_after, UISF_HIDEACCEL);
    EXPECT_EQ(g_cues.updates, 1);
}

}  // namespace
