// Window geometry: window and client rectangles, mapping points between
// windows and the screen, SetWindowPos/MoveWindow and AdjustWindowRectEx.
//
// A window's rectangle is what this program draws: for WS_BORDER it is the
// client area and one pixel around it. A caption or dialog frame of a
// top-level window is the desktop's decoration around the surface, outside
// the window rectangle, so it adds nothing here.
#include <algorithm>

#include "input_routing.h"
#include "painting.h"
#include "window_state.h"
#include "window_tree.h"

namespace user {
namespace {

// Both NULL and the desktop's handle stand for the desktop.
bool IsDesktopHandle(HWND hwnd) { return !hwnd || hwnd == GetDesktopWindow(); }

// The screen position of a window's client origin; the desktop's is 0, 0.
bool ClientOrigin(HWND hwnd, POINT* out) {
    // The desktop's origin is 0, 0, so mapping to or from it leaves screen points as they are.
    if (IsDesktopHandle(hwnd)) {
        *out = {0, 0};
        return true;
    }
    const Window* w = FindOrFail(hwnd);
    if (!w) return false;
    const RECT c = ClientScreenRect(*w);
    *out = {c.left, c.top};
    return true;
}

// One of a window's rectangles (`of` picks which); the desktop's is the
// screen either way.
BOOL WindowRectOf(HWND hwnd, LPRECT out, RECT (*of)(const Window&)) {
    if (!out) return FALSE;
    // Only the desktop's own handle is treated as the desktop here; NULL is looked up like any
    // other handle.
    if (hwnd == GetDesktopWindow()) {
        *out = Desktop().rect;
        return TRUE;
    }
    const Window* w = FindOrFail(hwnd);
    if (!w) return FALSE;
    *out = of(*w);
    return TRUE;
}

void Restack(Window& w, HWND after) {
    // All three of these just move the window to the top; no separate topmost band is kept.
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        BringToTop(w);
        return;
    }
    Window& parent = *w.parent;
    // The parent is read before Unlink and set again before the insert, so the window stays under
    // the same parent. A HWND_BOTTOM, unknown or non-sibling `after` puts it at the end of the
    // list; otherwise it goes just behind `after`.
    Unlink(w);
    Window* a = (after == HWND_BOTTOM) ? nullptr : Find(after);
    auto& siblings = parent.children;
    auto it = a && a->parent == &parent ? std::find(siblings.begin(), siblings.end(), a) : siblings.end();
    if (it != siblings.end()) ++it;
    w.parent = &parent;
    siblings.insert(it, &w);
}

}  // namespace
}  // namespace user

using user::Find;
using user::FindOrFail;
using user::Window;

extern "C" {

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) { return user::WindowRectOf(hWnd, lpRect, user::ScreenRect); }

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) { return user::WindowRectOf(hWnd, lpRect, user::ClientRect); }

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    POINT o;
    if (!lpPoint || !user::ClientOrigin(hWnd, &o)) return FALSE;
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    POINT o;
    if (!lpPoint || !user::ClientOrigin(hWnd, &o)) return FALSE;
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

// The offset is the difference of the two client origins. For example, with from at (100, 50) and
// to at (30, 20), the offset is (70, 30), and the point (5, 5) becomes (75, 35). The offset is
// returned even with no points.
int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    POINT from, to;
    if (!user::ClientOrigin(hWndFrom, &from) || !user::ClientOrigin(hWndTo, &to)) return 0;
    const int dx = from.x - to.x;
    const int dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // dx and dy are cut to signed 16 bits and packed as low and high words.
    return MAKELONG(static_cast<WORD>(static_cast<short>(dx)), static_cast<WORD>(static_cast<short>(dy)));
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
    // The current position and size are filled in, so WM_WINDOWPOSCHANGING sees a complete
    // proposal it may change.
    if (uFlags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (uFlags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    if (!(uFlags & SWP_NOSENDCHANGING)) {
        SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        // The handler may destroy the window, so it is looked up again rather than trusting the
        // old pointer.
        if (!(w = Find(hWnd))) return FALSE;
    }
    const RECT old = w->rect;
    // Negative sizes become 0 before the size limit is applied.
    int width = std::max(0, pos.cx);
    int height = std::max(0, pos.cy);
    user::LimitSize(&width, &height, user::IsTopLevel(*w));
    const RECT now{pos.x, pos.y, pos.x + width, pos.y + height};
    const bool moved = now.left != old.left || now.top != old.top;
    const bool sized = now.right - now.left != old.right - old.left || now.bottom - now.top != old.bottom - old.top;
    const bool top_level = user::IsTopLevel(*w);
    if (moved || sized) {
        if (user::Visible(*w)) user::RequestMouseMove();
        w->rect = now;
        // A top-level window gets new surface bounds, and a repaint only when its size changed. A
        // child makes its parent repaint the area covered by the union of its old and new
        // rectangles.
        if (top_level) {
            user::UpdateSurfaceBounds(*w);
            if (sized) user::InvalidateShown(*w);
        } else {
            user::InvalidateExposed(*w->parent, user::Union(old, now));
        }
    }
    // From here on, pos is read rather than the arguments, since WM_WINDOWPOSCHANGING may have
    // changed the flags or the insert-after handle.
    if (!(pos.flags & SWP_NOZORDER)) {
        user::Restack(*w, pos.hwndInsertAfter);
        if (!top_level) user::InvalidateShown(*w);
    }
    if (pos.flags & SWP_SHOWWINDOW) ShowWindow(hWnd, (pos.flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (pos.flags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
    // ShowWindow may destroy the window; if it is gone, the call still succeeds.
    if (!(w = Find(hWnd))) return TRUE;
    if (top_level && !(pos.flags & SWP_NOACTIVATE) && user::Visible(*w) && user::Enabled(*w)) user::Activate(hWnd);
    // Flags for a position or size that did not change are added, so WM_WINDOWPOSCHANGED tells
    // what actually moved.
    if (!moved) pos.flags |= SWP_NOMOVE;
    if (!sized) pos.flags |= SWP_NOSIZE;
    // Activate may have destroyed the window, so it is checked again before the message is sent.
    if (Find(hWnd)) SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
    // The repaint flag is ignored; MoveWindow never restacks or activates.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL, DWORD) {
    // Only the style's border counts; the menu and extended style add nothing. With a width of 1,
    // {0, 0, 100, 50} becomes {-1, -1, 101, 51}.
    const int b = user::BorderWidth(dwStyle);
    return InflateRect(lpRect, b, b);
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

HWND WINAPI WindowFromPoint(POINT Point) {
    // The first visible, unminimized top-level window in the desktop's child list that contains
    // the point is taken; HitTestAt then picks the window within it, and its hit code is
    // discarded.
    for (Window* top : user::Desktop().children) {
        if (!user::Visible(*top) || (top->style & WS_MINIMIZE)) continue;
        const RECT r = user::ScreenRect(*top);
        if (!PtInRect(&r, Point)) continue;
        int hit = 0;
        return user::HitTestAt(top->hwnd, Point, &hit);
    }
    return nullptr;
}

}  // extern "C"
