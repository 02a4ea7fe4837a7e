// Input routing on the headless desktop: hit testing through windows that
// answer HTTRANSPARENT, WM_SETCURSOR before each mouse message (also within
// a burst delivered at once), the border as non-client area, disabled
// windows and the arrow over them, double-clicks, key messages with their
// lParam bits, TranslateMessage, GetKeyState and the close request.
#include <chrono>
#include <thread>
#include <vector>

#include "headless_fixture.h"
#include "input_routing.h"

namespace {

// One recorded message as a window procedure saw it. shift_state is read while the message is
// handled, so a test can check the key state at that moment rather than after the queue has moved
// on.
struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    SHORT shift_state;  // GetKeyState(VK_SHIFT) while the message was handled
};
// Shared by both window procedures and emptied by Take. The fixture clears it after setup, so the
// messages from creation and focus are not counted.
std::vector<Seen> g_seen;

// Only these messages are recorded, so every size a test expects counts these alone; hit tests,
// paints and other traffic pass unseen.
bool Recorded(UINT msg) {
    switch (msg) {
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_SYSCOMMAND:
    case WM_CLOSE: return true;
    default: return false;
    }
}

// Records first, then leaves all handling to DefWindowProcA, so the default behaviour the tests
// check still runs: the class cursor on WM_SETCURSOR and WM_CLOSE after WM_SYSCOMMAND with
// SC_CLOSE.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (Recorded(msg)) g_seen.push_back({hwnd, msg, wParam, lParam, GetKeyState(VK_SHIFT)});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Like a static control without SS_NOTIFY: transparent to the mouse.
LRESULT CALLBACK HoleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Answering HTTRANSPARENT makes the hit test pass this child over to the window beneath it.
    // That is why the parent, not a hole, gets every mouse message over the holes, while a hole
    // can still take the keyboard focus.
    if (msg == WM_NCHITTEST) return HTTRANSPARENT;
    if (Recorded(msg)) g_seen.push_back({hwnd, msg, wParam, lParam, GetKeyState(VK_SHIFT)});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class InputRoutingTest : public HeadlessTest {
protected:
    InputRoutingTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "RoutingParent";
        // The parent's class cursor is the hand, so default handling of WM_SETCURSOR shows a
        // cursor of the program's own in the client area. The hole class gets no cursor.
        wc.hCursor = LoadCursorA(nullptr, IDC_HAND);
        RegisterClassA(&wc);
        wc.lpfnWndProc = HoleProc;
        wc.lpszClassName = "RoutingHole";
        wc.hCursor = nullptr;
        RegisterClassA(&wc);
        // Client area from screen 101, 101; two overlapping holes.
        parent = CreateWindowExA(0, "RoutingParent", "parent", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 202, 152,
                                 nullptr, nullptr, nullptr, nullptr);
        // In client coordinates hole_a spans x 10 to 110 and y 10 to 60, and hole_b spans x 50 to
        // 150 and y 30 to 90. They overlap in x 50 to 110 and y 30 to 60, where the "over both
        // holes" point (60, 40) falls.
        hole_a = CreateWindowExA(0, "RoutingHole", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, parent, nullptr, nullptr,
                                 nullptr);
        hole_b = CreateWindowExA(0, "RoutingHole", "", WS_CHILD | WS_VISIBLE, 50, 30, 100, 60, parent, nullptr, nullptr,
                                 nullptr);
        SetFocus(parent);
        // The parent's display surface, the target for request_close and activate.
        surface = SurfaceOf(parent);
        // Handles the messages that creation and SetFocus queued before the record is cleared, so
        // that each test sees only what it causes.
        Pump();
        g_seen.clear();
    }
    ~InputRoutingTest() override {
        DestroyWindow(parent);
        UnregisterClassA("RoutingParent", nullptr);
        UnregisterClassA("RoutingHole", nullptr);
    }

    // Swapping hands back everything recorded and leaves g_seen empty for the next step of the
    // test.
    std::vector<Seen> Take() {
        std::vector<Seen> out;
        out.swap(g_seen);
        return out;
    }

    HWND parent = nullptr, hole_a = nullptr, hole_b = nullptr;
    display::SurfaceId surface = 0;
};

TEST_F(InputRoutingTest, MovesReachTheWindowThatTakesThePoint) {
    struct Case {
        const char* where;
        POINT screen;
        UINT message;  // what the parent gets after WM_SETCURSOR
        int hit;
        LPARAM lParam;
    };
    // Client points carry client coordinates in lParam, e.g. screen (121, 121) less the client
    // origin (101, 101) gives (20, 20). Non-client messages carry screen coordinates. The window
    // spans 100 to 301 by 100 to 251, so x 100 and y 251 are its one-pixel border.
    const Case cases[] = {
        {"over hole a", {101 + 20, 101 + 20}, WM_MOUSEMOVE, HTCLIENT, MAKELPARAM(20, 20)},
        {"over both holes", {101 + 60, 101 + 40}, WM_MOUSEMOVE, HTCLIENT, MAKELPARAM(60, 40)},
        {"over hole b", {101 + 140, 101 + 80}, WM_MOUSEMOVE, HTCLIENT, MAKELPARAM(140, 80)},
        {"over the bare client", {101 + 5, 101 + 140}, WM_MOUSEMOVE, HTCLIENT, MAKELPARAM(5, 140)},
        {"on the left border", {100, 150}, WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(100, 150)},
        {"on the bottom border", {200, 251}, WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(200, 251)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        desktop().move({c.screen.x, c.screen.y});
        RunScript();
        const std::vector<Seen> seen = Take();
        // Exactly two messages: the WM_SETCURSOR that announces the move, then the move itself.
        // Both go to the parent even over the holes, because the holes are transparent.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].hwnd, parent);
        EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_SETCURSOR));
        EXPECT_EQ(reinterpret_cast<HWND>(seen[0].wParam), parent);
        // The hit code sits in the low word of lParam. It is cast to short because some hit codes
        // are negative, such as HTERROR.
        EXPECT_EQ(static_cast<short>(LOWORD(seen[0].lParam)), c.hit);
        // The high word names the mouse message that this WM_SETCURSOR announces.
        EXPECT_EQ(HIWORD(seen[0].lParam), WM_MOUSEMOVE);
        EXPECT_EQ(seen[1].hwnd, parent);
        EXPECT_EQ(seen[1].msg, c.message);
        EXPECT_EQ(seen[1].lParam, c.lParam);
    }
}

// The modifiers given with each event become MK_ flags. A press includes the button being pressed,
// so the left press with kShift gives MK_SHIFT | MK_LBUTTON. A release drops its button, so
// releasing with kShift | kLeftButton gives only MK_SHIFT.
TEST_F(InputRoutingTest, ButtonsCarryTheKeyStateFlags) {
    desktop().move({131, 131}, display::kShift);
    desktop().button(display::Button::Left, true, display::kShift);
    desktop().button(display::Button::Left, false, display::kShift | display::kLeftButton);
    desktop().button(display::Button::Right, true, display::kControl);
    RunScript();
    std::vector<Seen> mouse;
    for (const Seen& s : Take())
        if (s.msg != WM_SETCURSOR) mouse.push_back(s);
    ASSERT_EQ(mouse.size(), 4u);
    EXPECT_EQ(mouse[0].msg, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(mouse[0].wParam, static_cast<WPARAM>(MK_SHIFT));
    EXPECT_EQ(mouse[1].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(mouse[1].wParam, static_cast<WPARAM>(MK_SHIFT | MK_LBUTTON));
    // Screen (131, 131) is client (30, 30).
    EXPECT_EQ(mouse[1].lParam, MAKELPARAM(30, 30));
    EXPECT_EQ(mouse[2].msg, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(mouse[2].wParam, static_cast<WPARAM>(MK_SHIFT));
    EXPECT_EQ(mouse[3].msg, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(mouse[3].wParam, static_cast<WPARAM>(MK_CONTROL | MK_RBUTTON));
}

TEST_F(InputRoutingTest, DefaultSetCursorShowsTheClassCursorInTheClientAndTheArrowOnTheBorder) {
    desktop().move({131, 131});
    // A run step executes at its place in the script, once the move before it has been handled, so
    // current_cursor shows what that move's WM_SETCURSOR chose.
    desktop().run([&] {
        const display::headless::CursorRecord* c = desktop().current_cursor();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->system);  // the hand, an image of the program's
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
    });
    desktop().move({100, 131});
    desktop().run([&] {
        const display::headless::CursorRecord* c = desktop().current_cursor();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->system);
        EXPECT_EQ(c->kind, display::SystemCursor::Arrow);
    });
    RunScript();
}

// Each mouse message is announced just before it is handled, also when the
// display delivered several at once: a shape that one message's handler
// sets is replaced by the next message's WM_SETCURSOR, never the reverse.
TEST_F(InputRoutingTest, InABurstEachMessageFollowsItsOwnSetCursor) {
    // The three events reach the program as one batch. Each must still get its own WM_SETCURSOR
    // right before it, with that message's own hit code and message number.
    desktop().together([&] {
        desktop().move({131, 131});
        desktop().move({100, 131});
        desktop().button(display::Button::Left, true);
    });
    RunScript();
    const std::vector<Seen> seen = Take();
    const UINT want[] = {WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_NCMOUSEMOVE, WM_SETCURSOR, WM_NCLBUTTONDOWN};
    ASSERT_EQ(seen.size(), std::size(want));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].msg, want[i]);
    }
    EXPECT_EQ(static_cast<short>(LOWORD(seen[0].lParam)), HTCLIENT);
    EXPECT_EQ(static_cast<short>(LOWORD(seen[2].lParam)), HTBORDER);
    EXPECT_EQ(HIWORD(seen[4].lParam), WM_LBUTTONDOWN);
}

TEST_F(InputRoutingTest, DisabledWindowsGetNoInputAndShowTheArrow) {
    desktop().move({131, 131});
    RunScript();
    ASSERT_NE(desktop().current_cursor(), nullptr);
    ASSERT_FALSE(desktop().current_cursor()->system) << "the class cursor, the hand";
    Take();

    // While the parent is disabled, the move, the click, the key press and the close request are
    // all queued. The close request must not destroy the window.
    EnableWindow(parent, FALSE);
    desktop().move({141, 141});
    desktop().click({131, 131});
    desktop().press('I');
    desktop().request_close(surface);
    RunScript();
    // Only the pointer's announcements, in error, for the move, the move
    // before the click, and its two buttons.
    const std::vector<Seen> seen = Take();
    // The four announcements are for the move, the move the click makes, and the click's press and
    // release. Each carries HTERROR and produces no mouse message; the key and the close request
    // produce nothing at all.
    EXPECT_EQ(seen.size(), 4u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.hwnd, parent);
        EXPECT_EQ(s.msg, static_cast<UINT>(WM_SETCURSOR));
        EXPECT_EQ(static_cast<short>(LOWORD(s.lParam)), HTERROR);
    }
    EXPECT_TRUE(IsWindow(parent));
    const display::headless::CursorRecord* c = desktop().current_cursor();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->system);
    EXPECT_EQ(c->kind, display::SystemCursor::Arrow);

    // A disabled child is passed over: the window beneath takes the point.
    EnableWindow(parent, TRUE);
    // A disabled child over client (0, 0) to (50, 50), which covers screen (111, 111). Every
    // recorded message must still name the parent, the window beneath it.
    HWND solid = CreateWindowExA(0, "RoutingParent", "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 50, 50, parent,
                                 nullptr, nullptr, nullptr);
    desktop().move({111, 111});
    RunScript();
    for (const Seen& s : Take()) EXPECT_EQ(s.hwnd, parent);
    DestroyWindow(solid);
}

TEST_F(InputRoutingTest, KeysArriveAsKeyOrSystemKeyMessages) {
    struct Case {
        const char* what;
        unsigned vk;
        bool down;
        bool repeat;
        unsigned modifiers;
        UINT message;
        DWORD lparam;  // repeat count, scan code, context, previous state, transition
    };
    // Alt alone turns a key into a system key, and F10 is one even without Alt. Ctrl+Alt gives
    // plain key messages, but the context bit stays set.
    const Case cases[] = {
        {"I", 'I', true, false, 0, WM_KEYDOWN, 0x00170001},
        {"I repeated", 'I', true, true, 0, WM_KEYDOWN, 0x40170001},
        {"I released", 'I', false, false, 0, WM_KEYUP, 0xC0170001},
        {"Alt+I", 'I', true, false, display::kAlt, WM_SYSKEYDOWN, 0x20170001},
        {"Alt+I released", 'I', false, false, display::kAlt, WM_SYSKEYUP, 0xE0170001},
        {"Ctrl+Alt+I", 'I', true, false, display::kAlt | display::kControl, WM_KEYDOWN, 0x20170001},
        {"Ctrl+Alt+I released", 'I', false, false, display::kAlt | display::kControl, WM_KEYUP, 0xE0170001},
        {"F10", VK_F10, true, false, 0, WM_SYSKEYDOWN, 0x00440001},
        {"F10 released", VK_F10, false, false, 0, WM_SYSKEYUP, 0xC0440001},
        {"Enter", VK_RETURN, true, false, 0, WM_KEYDOWN, 0x001C0001},
        {"Enter released", VK_RETURN, false, false, 0, WM_KEYUP, 0xC01C0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop().key(c.vk, c.down, c.repeat, c.modifiers);
        desktop().run([] {});
        MSG msg;
        // The queue is read directly so that the raw lParam can be checked before dispatch.
        // Messages ahead of the wanted one are skipped without being dispatched.
        ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));  // the Run step's wait delivers nothing more
        while (msg.message != c.message && GetMessageA(&msg, nullptr, 0, 0)) {}
        EXPECT_EQ(msg.hwnd, parent);
        EXPECT_EQ(msg.wParam, c.vk);
        EXPECT_EQ(static_cast<DWORD>(msg.lParam), c.lparam);
        // The wanted message is dispatched so that the parent handles it before the next case.
        DispatchMessageA(&msg);
    }
}

TEST_F(InputRoutingTest, TranslateMessageMakesCharactersAndGetKeyStateFollowsTheQueue) {
    struct Case {
        unsigned vk;
        unsigned modifiers;
        UINT char_message;
        WPARAM character;
        bool shift_down;
    };
    // Characters follow the modifiers: Shift gives capitals and the shifted symbol, Alt yields
    // WM_SYSCHAR, and Ctrl+B gives the control character 2.
    const Case cases[] = {
        {'I', 0, WM_CHAR, 'i', false},
        {'I', display::kShift, WM_CHAR, 'I', true},
        {'1', display::kShift, WM_CHAR, '!', true},
        {VK_RETURN, 0, WM_CHAR, '\r', false},
        {'B', display::kAlt, WM_SYSCHAR, 'b', false},
        {'B', display::kControl, WM_CHAR, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        desktop().key(c.vk, true, false, c.modifiers);
        desktop().key(c.vk, false, false, c.modifiers);
        RunScript();
        const std::vector<Seen> seen = Take();
        // Expected order: seen[0] is the key press, seen[1] the character that TranslateMessage
        // made from it, and the release comes after.
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(seen[1].msg, c.char_message);
        EXPECT_EQ(seen[1].wParam, c.character);
        // A negative GetKeyState means the key is down, as it was read while the key press was
        // handled.
        EXPECT_EQ(seen[0].shift_state < 0, c.shift_down);
    }
    // An explicit release of Shift. Afterwards neither the queue's key state nor the asynchronous
    // state may show Shift down.
    desktop().key(VK_SHIFT, false);
    RunScript();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(InputRoutingTest, KeysGoToTheFocusWindow) {
    // Keys go to the focus window even though this hole takes no mouse input.
    SetFocus(hole_a);
    desktop().press('B');
    RunScript();
    const std::vector<Seen> seen = Take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].hwnd, hole_a);
    EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(InputRoutingTest, CloseRequestAndAltF4CloseTheWindow) {
    struct Case {
        const char* what;
        bool alt_f4;
    };
    // Each way of closing uses a fresh top-level window of the recording class, given the focus.
    for (const Case c : {Case{"close request", false}, Case{"Alt+F4", true}}) {
        SCOPED_TRACE(c.what);
        HWND w = CreateWindowExA(0, "RoutingParent", "closable", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
        SetFocus(w);
        if (c.alt_f4) desktop().key(VK_F4, true, false, display::kAlt);
        else desktop().request_close(SurfaceOf(w));
        RunScript();
        EXPECT_FALSE(IsWindow(w));
        bool syscommand = false, close = false;
        for (const Seen& s : Take()) {
            if (s.msg == WM_SYSCOMMAND && s.wParam == SC_CLOSE) syscommand = true;
            // close becomes true only for a WM_CLOSE that comes after WM_SYSCOMMAND with SC_CLOSE,
            // so the order is checked as well.
            if (s.msg == WM_CLOSE) close = syscommand;
        }
        EXPECT_TRUE(close);
    }
}

TEST_F(InputRoutingTest, ActivationFromTheDesktopGoesToTheEnabledWindow) {
    HWND box = CreateWindowExA(0, "RoutingParent", "box", WS_POPUP | WS_CAPTION, 10, 10, 80, 40, parent, nullptr,
                               nullptr, nullptr);
    // Disabling the owner before showing the box makes the box modal. The checks below expect it
    // to be listed as the only modal surface, owned by the parent's surface and decorated because
    // of WS_CAPTION.
    EnableWindow(parent, FALSE);  // as a modal box does before it shows
    ShowWindow(box, SW_SHOW);
    const display::SurfaceId box_surface = SurfaceOf(box);
    ASSERT_NE(box_surface, 0u);
    EXPECT_EQ(desktop().modal_surfaces(), std::vector<display::SurfaceId>{box_surface});
    EXPECT_EQ(desktop().surface(box_surface)->desc.owner, surface);
    EXPECT_TRUE(desktop().surface(box_surface)->desc.decorated);

    struct Case {
        const char* what;
        display::SurfaceId activated;
        HWND active;  // what becomes active and takes the focus
    };
    const Case cases[] = {
        {"the disabled owner", surface, box},
        {"the box itself", box_surface, box},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each activation is preceded by a deactivation. Whether the display activates the
        // disabled owner or the box itself, the box becomes active and takes the focus.
        desktop().activate(c.activated, false);
        desktop().activate(c.activated, true);
        RunScript();
        EXPECT_EQ(GetActiveWindow(), c.active);
        EXPECT_EQ(GetFocus(), c.active);
        EXPECT_EQ(desktop().focused(), SurfaceOf(c.active));
    }
    // The owner is enabled again before the box is destroyed, so that activation can return to it.
    EnableWindow(parent, TRUE);
    DestroyWindow(box);
    EXPECT_EQ(GetActiveWindow(), parent);  // the owner takes activation back
    EXPECT_TRUE(desktop().modal_surfaces().empty());
}

// The presses a window gets from a double-click: the second press within
// the double-click time and rectangle, on the same window with the same
// button, is a double-click in a client area whose class asks for them
// (CS_DBLCLKS) and in any non-client area; a third press starts afresh.
TEST_F(InputRoutingTest, TheSecondPressOfADoubleClickIsADoubleClickWhereTheClassAsksForIt) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "RoutingDoubleClicks";
    RegisterClassA(&wc);
    // The client area spans screen x 401 to 500 and y 101 to 200, so (450, 150) lies inside it.
    const HWND dblclks = CreateWindowExA(0, "RoutingDoubleClicks", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 400, 100, 102,
                                         102, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        HWND window;
        POINT first;
        POINT second;  // relative to the first
        display::Button button;
        bool late;  // the second press after the double-click time
        std::vector<UINT> presses;
    };
    // Offsets of (2, -2) and (0, 1) stay within the double-click rectangle and (3, 0) leaves it.
    // When the second press is not a double-click, the third press pairs with it and becomes one.
    const Case cases[] = {
        {"at once, in the rectangle",
         dblclks,
         {450, 150},
         {2, -2},
         display::Button::Left,
         false,
         {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}},
        {"the right button",
         dblclks,
         {450, 150},
         {0, 0},
         display::Button::Right,
         false,
         {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONDOWN}},
        {"beyond the rectangle",
         dblclks,
         {450, 150},
         {3, 0},
         display::Button::Left,
         false,
         {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"after the time",
         dblclks,
         {450, 150},
         {0, 0},
         display::Button::Left,
         true,
         {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"a class without CS_DBLCLKS",
         parent,
         {131, 131},
         {0, 0},
         display::Button::Left,
         false,
         {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"on the border of that class",
         parent,
         {100, 150},
         {0, 1},
         display::Button::Left,
         false,
         {WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK, WM_NCLBUTTONDOWN}},
    };
    // Each case's first press differs from the last press of the case
    // before (window, button or place) or follows a double-click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop().move({c.first.x, c.first.y});
        desktop().button(c.button, true);
        desktop().button(c.button, false);
        // A double-click time of 1 ms, then a 20 ms sleep, makes the second press late.
        if (c.late) {
            desktop().run([] {
                SetDoubleClickTime(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            });
        }
        const POINT second{c.first.x + c.second.x, c.first.y + c.second.y};
        desktop().move({second.x, second.y});
        desktop().button(c.button, true);
        desktop().button(c.button, false);
        // SetDoubleClickTime(0) resets the time to its default, checked at the end as 500 ms, so
        // the third press is timed normally against the second.
        desktop().run([] { SetDoubleClickTime(0); });
        desktop().button(c.button, true);
        desktop().button(c.button, false);
        RunScript();
        std::vector<UINT> presses;
        for (const Seen& s : Take()) {
            // Only presses on the case's own window count. Moves, releases and WM_SETCURSOR are
            // left out.
            if (s.hwnd != c.window) continue;
            switch (s.msg) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK:
            case WM_NCLBUTTONDOWN:
            case WM_NCLBUTTONDBLCLK: presses.push_back(s.msg); break;
            default: break;
            }
        }
        EXPECT_EQ(presses, c.presses);
    }
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    DestroyWindow(dblclks);
    UnregisterClassA("RoutingDoubleClicks", nullptr);
}

}  // namespace

namespace {

// Every key event offered to the filter, in order.
std::vector<display::InputEvent> g_offered;
unsigned g_eat_vk = 0;

// Records each offer and eats only the key whose virtual-key code matches g_eat_vk.
bool EatOne(const display::InputEvent& key) {
    g_offered.push_back(key);
    return key.vk == g_eat_vk;
}

TEST_F(InputRoutingTest, TheKeyFilterSeesEveryKeyFirstAndAKeyItEatsReachesNoWindow) {
    g_offered.clear();
    g_eat_vk = 'E';
    user::SetKeyFilter(EatOne);
    desktop().press('E');
    desktop().press('B');
    RunScript();
    // The filter is removed before any assertion can end the test, so later steps and tests route
    // keys normally.
    user::SetKeyFilter(nullptr);
    // Each press is offered twice, as a press and a release, so two presses give four offers. E is
    // eaten both times, while B passes through to the focus window.
    ASSERT_EQ(g_offered.size(), 4u);
    EXPECT_EQ(g_offered[0].vk, static_cast<unsigned>('E'));
    EXPECT_TRUE(g_offered[0].down);
    EXPECT_FALSE(g_offered[1].down);
    EXPECT_EQ(g_offered[2].vk, static_cast<unsigned>('B'));
    std::vector<WPARAM> keys;
    for (const Seen& s : Take())
        if (s.msg == WM_KEYDOWN || s.msg == WM_KEYUP) keys.push_back(s.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{'B', 'B'}));
    // An eaten key changes no key state: its toggle is where it was.
    EXPECT_EQ(GetKeyState('E') & 1, 0);
    // Without the filter the key is routed again.
    desktop().press('E');
    RunScript();
    keys.clear();
    for (const Seen& s : Take())
        if (s.msg == WM_KEYDOWN || s.msg == WM_KEYUP) keys.push_back(s.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{'E', 'E'}));
}

}  // namespace
