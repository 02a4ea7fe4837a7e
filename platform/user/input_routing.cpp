// The core's side of the display's input: the backend's calls during
// wait() are recorded as input events (display::EventRecorder) and routed
// once wait() returns (so that window procedures never run inside the
// backend); pointer events are routed later still, each as the queue
// reaches it. Also the key states, mouse capture, the cursor shape, and
// TranslateMessage.
#include "input_routing.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "gdi_surface.h"
#include "input_event.h"
#include "key_tables.h"
#include "message_queue.h"
#include "window_state.h"
#include "window_tree.h"

namespace user {
namespace {

// The press that a next one may make a double-click.
struct FirstPress {
    HWND hwnd = nullptr;  // nullptr: none
    UINT message = 0;     // the client button-down message
    DWORD time = 0;
    POINT pt{};
};

constexpr UINT kDefaultDoubleClickTime = 500;
constexpr UINT kMostDoubleClickTime = 5000;

struct InputState {
    KeyStates async{};
    POINT cursor_pos{};
    display::SurfaceId pointer_surface = 0;
    bool pointer_seen = false;       // cursor_pos is where the display last saw the pointer
    bool mouse_move_wanted = false;  // RequestMouseMove was called
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    // Backend cursor ids per cursor handle, for the backend that made them.
    unsigned cursor_generation = 0;  // display::Generation() they belong to
    std::map<HCURSOR, display::CursorId> cursor_ids;
    FirstPress first_press;
    UINT double_click_time = kDefaultDoubleClickTime;
    KeyFilter key_filter = nullptr;
};

InputState& State() {
    static InputState s;
    return s;
}

bool Down(const KeyStates& keys, int vk) { return (keys[static_cast<std::size_t>(vk & 0xFF)] & 0x80) != 0; }

void SetKey(unsigned vk, bool down) {
    BYTE& k = State().async[vk & 0xFF];
    if (down && !(k & 0x80)) k ^= 0x01;
    k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
}

void SyncModifiers(unsigned m) {
    SetKey(VK_SHIFT, (m & display::kShift) != 0);
    SetKey(VK_CONTROL, (m & display::kControl) != 0);
    SetKey(VK_MENU, (m & display::kAlt) != 0);
    SetKey(VK_LBUTTON, (m & display::kLeftButton) != 0);
    SetKey(VK_MBUTTON, (m & display::kMiddleButton) != 0);
    SetKey(VK_RBUTTON, (m & display::kRightButton) != 0);
}

WPARAM MouseKeyFlags() {
    const KeyStates& k = State().async;
    WPARAM f = 0;
    if (Down(k, VK_LBUTTON)) f |= MK_LBUTTON;
    if (Down(k, VK_RBUTTON)) f |= MK_RBUTTON;
    if (Down(k, VK_MBUTTON)) f |= MK_MBUTTON;
    if (Down(k, VK_SHIFT)) f |= MK_SHIFT;
    if (Down(k, VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

Window* TopForSurface(display::SurfaceId id) {
    if (!id) return nullptr;
    for (Window* t : Desktop().children)
        if (t->surface.id == id) return t;
    return nullptr;
}

// Children from the top of the stacking order down, then the window itself.
HWND HitIn(HWND hwnd, POINT pt, int* hit) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    const RECT client = ClientScreenRect(*w);
    if (PtInRect(&client, pt)) {
        for (HWND child : Handles(w->children)) {
            Window* c = Find(child);
            if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
            const RECT r = ScreenRect(*c);
            if (!PtInRect(&r, pt)) continue;
            if (HWND found = HitIn(child, pt, hit)) return found;
        }
    }
    if (!Find(hwnd)) return nullptr;
    const LRESULT code = SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    if (code == HTTRANSPARENT || !Find(hwnd)) return nullptr;
    *hit = static_cast<int>(code);
    return hwnd;
}

// Addresses a pointer message to `target`: a client message in its client
// coordinates, or the non-client one with the hit code.
void Address(MSG* m, HWND target, int hit) {
    m->hwnd = target;
    if (hit == HTCLIENT) {
        POINT p = m->pt;
        ScreenToClient(target, &p);
        m->lParam = MAKELPARAM(p.x, p.y);
    } else {
        m->message = m->message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m->wParam = static_cast<WPARAM>(static_cast<LONG_PTR>(hit));
        m->lParam = MAKELPARAM(m->pt.x, m->pt.y);
    }
}

UINT ButtonMessage(display::Button b, bool down) {
    switch (b) {
    case display::Button::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case display::Button::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case display::Button::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    }
    return WM_LBUTTONDOWN;
}

unsigned ButtonKey(display::Button b) {
    switch (b) {
    case display::Button::Left: return VK_LBUTTON;
    case display::Button::Middle: return VK_MBUTTON;
    case display::Button::Right: return VK_RBUTTON;
    }
    return VK_LBUTTON;
}

// Cursor ids and the surface under the pointer belong to one backend.
void CheckBackend() {
    InputState& s = State();
    if (s.cursor_generation == display::Generation()) return;
    s.cursor_ids.clear();
    s.pointer_surface = 0;
    s.pointer_seen = false;
    s.cursor_generation = display::Generation();
}

// Updates the pointer and button state as the event arrives and queues it;
// RoutePointer finds its window when the queue reaches it.
void QueueMouse(const display::InputEvent& e) {
    CheckBackend();
    Window* top = TopForSurface(e.surface);
    if (!top) return;
    const POINT screen{top->rect.left + e.pos.x, top->rect.top + e.pos.y};
    InputState& s = State();
    s.cursor_pos = screen;
    s.pointer_surface = e.surface;
    s.pointer_seen = true;
    SyncModifiers(e.modifiers);
    UINT message = WM_MOUSEMOVE;
    if (e.kind == display::InputEvent::Kind::Button) {
        SetKey(ButtonKey(e.button), e.down);
        message = ButtonMessage(e.button, e.down);
    }
    MSG m{};
    m.hwnd = top->hwnd;
    m.message = message;
    m.wParam = MouseKeyFlags();
    m.time = MessageClock();
    m.pt = screen;
    PostPointerInput(m, s.async);
}

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
}

// The message of a button press at `hit` of `target`: the down message, or
// the double-click one where it is the second press of a double-click (the
// same button on the same window, within the double-click time and
// rectangle of the first press). A double-click's second press is no first
// press of another.
UINT PressMessage(HWND target, int hit, UINT down, DWORD time, POINT pt) {
    InputState& s = State();
    FirstPress& first = s.first_press;
    const bool second = first.hwnd == target && first.message == down && time - first.time <= s.double_click_time &&
                        std::abs(pt.x - first.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(pt.y - first.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    const Window* w = Find(target);
    const bool wanted = hit != HTCLIENT || (w && (w->cls->info.style & CS_DBLCLKS));
    if (second && wanted) {
        first = {};
        return down + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    first = {target, down, time, pt};
    return down;
}

void RouteKey(const display::InputEvent& e) {
    SyncModifiers(e.modifiers);
    KeyStates& keys = State().async;
    const bool was_down = Down(keys, static_cast<int>(e.vk));
    SetKey(e.vk, e.down);
    HWND target = GetFocus();
    const bool no_focus = target == nullptr;
    if (no_focus) target = GetActiveWindow();
    Window* w = Find(target);
    if (!w || !Enabled(*w)) return;
    const bool alt = Down(keys, VK_MENU);
    const bool control = Down(keys, VK_CONTROL);
    const bool sys = no_focus || e.vk == VK_F10 || e.vk == VK_MENU || (alt && !control);
    const ScanCode scan = ScanCodeOf(e.vk);
    DWORD lparam = 1 | (scan.code << 16);
    if (scan.extended) lparam |= 1u << 24;
    if (alt) lparam |= 1u << 29;
    if (!e.down || e.repeat || was_down) lparam |= 1u << 30;
    if (!e.down) lparam |= 1u << 31;
    MSG m{};
    m.hwnd = target;
    m.message = sys ? (e.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (e.down ? WM_KEYDOWN : WM_KEYUP);
    m.wParam = e.vk;
    m.lParam = static_cast<LPARAM>(lparam);
    m.time = MessageClock();
    m.pt = State().cursor_pos;
    PostInput(m, keys);
}

void RouteClose(const display::InputEvent& e) {
    Window* top = TopForSurface(e.surface);
    if (!top || !Enabled(*top)) return;
    PostMessageA(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void RouteActivation(const display::InputEvent& e) {
    Window* top = TopForSurface(e.surface);
    if (!top) return;
    if (e.down) {
        Activate(ActivationTarget(top->hwnd));
    } else if (GetActiveWindow() == top->hwnd) {
        Deactivate();
    }
}

void RouteMinimised(const display::InputEvent& e) {
    if (Window* top = TopForSurface(e.surface)) FollowDesktopMinimised(*top, e.down);
}

display::CursorId CursorIdFor(HCURSOR cursor) {
    InputState& s = State();
    display::Backend& backend = display::Current();
    auto it = s.cursor_ids.find(cursor);
    if (it != s.cursor_ids.end()) return it->second;
    display::CursorId id = 0;
    display::SystemCursor kind;
    display::CursorImage image;
    if (gdi::GetSystemCursorKind(cursor, &kind)) id = backend.system_cursor(kind);
    else if (gdi::GetIconImage(cursor, &image)) id = backend.create_cursor(image);
    if (id) s.cursor_ids[cursor] = id;
    return id;
}

// Shows the current cursor on the surface under the pointer (or, before the
// pointer was seen, the active window's).
void ApplyCursor() {
    CheckBackend();
    InputState& s = State();
    if (!s.cursor) return;
    Window* top = TopForSurface(s.pointer_surface);
    if (!top) {
        Window* active = Find(GetActiveWindow());
        top = active && active->surface.id ? active : nullptr;
    }
    if (!top) return;
    const display::CursorId id = CursorIdFor(s.cursor);
    if (!id || top->surface.cursor == id) return;
    top->surface.cursor = id;
    display::Current().set_cursor(top->surface.id, id);
}

}  // namespace

void RequestMouseMove() { State().mouse_move_wanted = true; }

void QueueRequestedMouseMove() {
    CheckBackend();
    InputState& s = State();
    if (!s.mouse_move_wanted) return;
    s.mouse_move_wanted = false;
    if (!s.pointer_seen) return;
    for (Window* top : Desktop().children) {
        if (!Visible(*top) || (top->style & WS_MINIMIZE) || top->destroying) continue;
        const RECT r = ScreenRect(*top);
        if (!PtInRect(&r, s.cursor_pos)) continue;
        MSG m{};
        m.hwnd = top->hwnd;
        m.message = WM_MOUSEMOVE;
        m.wParam = MouseKeyFlags();
        m.time = MessageClock();
        m.pt = s.cursor_pos;
        PostPointerInput(m, s.async);
        return;
    }
}

void SetKeyFilter(KeyFilter filter) { State().key_filter = filter; }

void ForgetPressedKeys() {
    for (BYTE& k : State().async) k = static_cast<BYTE>(k & ~0x80);
}

void WaitForInput() {
    display::EventRecorder recorder;
    display::Current().wait(recorder);
    using Kind = display::InputEvent::Kind;
    for (const display::InputEvent& e : recorder.events) {
        switch (e.kind) {
        case Kind::PointerMoved:
        case Kind::Button: QueueMouse(e); break;
        case Kind::Key:
            if (!State().key_filter || !State().key_filter(e)) RouteKey(e);
            break;
        case Kind::CloseRequested: RouteClose(e); break;
        case Kind::Activated: RouteActivation(e); break;
        case Kind::Minimised: RouteMinimised(e); break;
        }
    }
}

bool RoutePointer(MSG* m) {
    CheckBackend();
    Window* top = Find(m->hwnd);
    if (!top || !IsTopLevel(*top)) return false;
    InputState& s = State();
    // The shape this message's WM_SETCURSOR sets shows where it happened.
    s.pointer_surface = top->surface.id;
    if (Find(s.capture)) {
        if (IsButtonDown(m->message)) m->message = PressMessage(s.capture, HTCLIENT, m->message, m->time, m->pt);
        Address(m, s.capture, HTCLIENT);
        return true;
    }
    const HWND top_hwnd = top->hwnd;
    const UINT message = m->message;
    if (!Enabled(*top)) {
        // A disabled window (a modal box's owner) takes no mouse input; it
        // is told that the pointer is over it in error, and its default
        // handling shows the arrow.
        SendMessageA(top_hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(top_hwnd), MAKELPARAM(HTERROR, message));
        return false;
    }
    int hit = HTNOWHERE;
    const HWND target = HitIn(top_hwnd, m->pt, &hit);
    if (!target) return false;
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
    if (!Find(target)) return false;
    if (IsButtonDown(message) && GetActiveWindow() != top_hwnd) {
        const LRESULT how =
            SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top_hwnd), MAKELPARAM(hit, message));
        if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) Activate(top_hwnd);
        if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT || !Find(target)) return false;
    }
    if (IsButtonDown(message)) m->message = PressMessage(target, hit, message, m->time, m->pt);
    Address(m, target, hit);
    return true;
}

HWND HitTestAt(HWND top, POINT screen, int* hit) { return HitIn(top, screen, hit); }

}  // namespace user

extern "C" {

SHORT WINAPI GetKeyState(int nVirtKey) {
    const BYTE k = user::SyncKeyStates()[static_cast<std::size_t>(nVirtKey & 0xFF)];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vKey) {
    return static_cast<SHORT>(user::Down(user::State().async, vKey) ? 0x8000 : 0);
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
    const user::KeyStates& k = user::SyncKeyStates();
    const bool control = user::Down(k, VK_CONTROL) && !user::Down(k, VK_MENU);
    const char c = user::CharacterOf(static_cast<unsigned>(lpMsg->wParam), user::Down(k, VK_SHIFT),
                                     (k[VK_CAPITAL] & 0x01) != 0, control);
    if (!c) return FALSE;
    const UINT message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    PostMessageA(lpMsg->hwnd, message, static_cast<WPARAM>(static_cast<unsigned char>(c)), lpMsg->lParam);
    return TRUE;
}

HWND WINAPI SetCapture(HWND hWnd) {
    user::InputState& s = user::State();
    const HWND previous = user::Find(s.capture) ? s.capture : nullptr;
    if (!user::FindOrFail(hWnd)) return nullptr;
    s.capture = hWnd;
    if (previous && previous != hWnd) SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return previous;
}

BOOL WINAPI ReleaseCapture(void) {
    user::InputState& s = user::State();
    const HWND previous = s.capture;
    s.capture = nullptr;
    if (user::Find(previous)) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture(void) {
    const HWND c = user::State().capture;
    return user::Find(c) ? c : nullptr;
}

UINT WINAPI GetDoubleClickTime(void) { return user::State().double_click_time; }

BOOL WINAPI SetDoubleClickTime(UINT uInterval) {
    user::State().double_click_time =
        uInterval == 0 ? user::kDefaultDoubleClickTime : std::min(uInterval, user::kMostDoubleClickTime);
    return TRUE;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    user::InputState& s = user::State();
    const HCURSOR previous = s.cursor;
    s.cursor = hCursor;
    if (display::Installed()) user::ApplyCursor();
    return previous;
}

HCURSOR WINAPI GetCursor(void) { return user::State().cursor; }

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint) return FALSE;
    *lpPoint = user::State().cursor_pos;
    return TRUE;
}

}  // extern "C"
