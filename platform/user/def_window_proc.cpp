// DefWindowProcA, the default handling of every message a window procedure
// passes on, and the window-text functions built on WM_SETTEXT/WM_GETTEXT.
#include <algorithm>
#include <cstring>

#include "api_guard.h"
#include "painting.h"
#include "window_state.h"
#include "window_tree.h"

namespace user {
namespace {

LRESULT SetText(Window& w, LPCSTR text) {
    // A null text is stored as empty. A top-level window also has its surface title updated.
    w.text = text ? text : "";
    if (IsTopLevel(w)) UpdateSurfaceTitle(w);
    return TRUE;
}

LRESULT GetText(const Window& w, WPARAM size, LPSTR buffer) {
    // Copies at most size - 1 characters and always terminates. For "Hello" with size 4, it writes
    // "Hel" and returns 3. With size 0 or a null buffer it writes nothing and returns 0.
    if (!buffer || size == 0) return 0;
    const std::size_t n = std::min(w.text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, w.text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT SetIcon(Window& w, WPARAM which, HICON icon) {
    // Any value other than ICON_BIG selects the small icon slot. The previous icon in that slot is
    // returned.
    HICON& slot = which == ICON_BIG ? w.icon_big : w.icon_small;
    HICON previous = slot;
    slot = icon;
    if (IsTopLevel(w)) UpdateSurfaceIcons(w);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT HitTest(const Window& w, LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Outside the window's screen rectangle gives HTNOWHERE, inside the client area HTCLIENT, and
    // anywhere else on the window HTBORDER.
    const RECT outer = ScreenRect(w);
    if (!PtInRect(&outer, pt)) return HTNOWHERE;
    const RECT client = ClientScreenRect(w);
    return PtInRect(&client, pt) ? HTCLIENT : HTBORDER;
}

LRESULT SetCursorDefault(Window& w, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = w.hwnd;
    // A child asks its parent first; the parent may set the shape itself.
    if (!IsTopLevel(w) && SendMessageA(w.parent->hwnd, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The window is looked up again by handle because the parent's WM_SETCURSOR handler may have
    // destroyed it.
    Window* self = Find(hwnd);
    if (!self) return FALSE;
    const short hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTCLIENT) {
        // A class without a cursor returns FALSE and leaves the current shape alone.
        if (!self->cls->info.hCursor) return FALSE;
        SetCursor(self->cls->info.hCursor);
        return TRUE;
    }
    // Everywhere else, a disabled window (HTERROR) among them, the arrow.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

LRESULT MouseActivateDefault(const Window& w, WPARAM wParam, LPARAM lParam) {
    if (!IsTopLevel(w)) {
        // A nonzero answer from the parent decides; otherwise the window is activated.
        const LRESULT r = SendMessageA(w.parent->hwnd, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
    }
    return MA_ACTIVATE;
}

void WindowPosChanged(HWND hwnd, const WINDOWPOS* pos) {
    Window* w = Find(hwnd);
    if (!w || !pos) return;
    if (!(pos->flags & SWP_NOMOVE)) {
        // WM_MOVE reports the client area's origin, which is the window corner plus the border.
        // For rect.left 100 and a border of 4, the x sent is 104.
        const int b = BorderWidth(w->style);
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + b, w->rect.top + b));
    }
    // The window is found again because the WM_MOVE handler may have destroyed it. WM_SIZE then
    // carries the client width and height.
    if (!(pos->flags & SWP_NOSIZE) && (w = Find(hwnd))) {
        const RECT c = ClientRect(*w);
        SendMessageA(hwnd, WM_SIZE, (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED,
                     MAKELPARAM(c.right, c.bottom));
    }
}

// The UI state after WM_CHANGEUISTATE or WM_UPDATEUISTATE's wParam.
WORD ChangedUiState(WORD state, WPARAM wParam) {
    // Only the hide-focus and hide-accelerator flags are taken. Actions other than UIS_SET and
    // UIS_CLEAR leave the state unchanged.
    const auto bits = static_cast<WORD>(HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL));
    if (LOWORD(wParam) == UIS_SET) return static_cast<WORD>(state | bits);
    if (LOWORD(wParam) == UIS_CLEAR) return static_cast<WORD>(state & ~bits);
    return state;
}

}  // namespace
}  // namespace user

using user::Find;
using user::FindOrFail;
using user::Window;

extern "C" {

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hWnd);
    // Messages for an unknown handle return 0.
    if (!w) return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // An ordinal name is a resource ID, not text, so it does not become the window text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT: return user::SetText(*w, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return user::GetText(*w, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: return user::SetIcon(*w, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->icon_big : w->icon_small);
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(w->cls->info.hIcon);
    case WM_NCHITTEST: return user::HitTest(*w, lParam);
    case WM_SETCURSOR: return user::SetCursorDefault(*w, wParam, lParam);
    case WM_MOUSEACTIVATE: return user::MouseActivateDefault(*w, wParam, lParam);
    case WM_ACTIVATE:
        // Activation that is not by a minimized window (a nonzero high word) puts focus on the
        // window itself.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
        return 0;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_CHANGEUISTATE:
        // A child passes the change up to its top-level window. The top-level window broadcasts
        // WM_UPDATEUISTATE only when the result differs from its current state, so a no-op change
        // reaches no one.
        if (!user::IsTopLevel(*w)) return SendMessageA(w->parent->hwnd, WM_CHANGEUISTATE, wParam, lParam);
        if (user::ChangedUiState(w->ui_state, wParam) != w->ui_state)
            SendMessageA(hWnd, WM_UPDATEUISTATE, wParam, lParam);
        return 0;
    case WM_UPDATEUISTATE:
        w->ui_state = user::ChangedUiState(w->ui_state, wParam);
        // Applies the change here, then passes it down the whole tree through each child's own
        // procedure.
        for (HWND child : user::Handles(w->children)) SendMessageA(child, WM_UPDATEUISTATE, wParam, lParam);
        return 0;
    case WM_QUERYUISTATE: return w->ui_state;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before it is compared.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the top-level window to close.
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) {
            HWND top = user::TopLevelOf(*w).hwnd;
            SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_WINDOWPOSCHANGED: user::WindowPosChanged(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: return user::DefaultPaintMessage(hWnd, Msg, wParam);
    // Every control colour request gets window-text colour on the button face, with a button-face
    // brush for the background.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default: return 0;
    }
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) try {
    // An unknown handle fails before any message is sent. Running out of memory while the text is
    // stored ends in kernel::OutOfMemory with FALSE.
    if (!FindOrFail(hWnd)) return FALSE;
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    // The buffer is emptied first, so every failure still leaves an empty string in it.
    if (lpString && nMaxCount > 0) lpString[0] = '\0';
    if (!FindOrFail(hWnd) || !lpString || nMaxCount <= 0) return 0;
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
    if (!FindOrFail(hWnd)) return 0;
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // extern "C"
