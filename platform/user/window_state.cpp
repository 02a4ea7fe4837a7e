// Visibility, minimising, enabling, activation and the keyboard focus of
// windows, and the backend surfaces that show top-level windows. A surface
// is created when its window is first shown, so that it carries the title,
// owner and modality the window has by then.
#include "window_state.h"

#include "api_guard.h"
#include "gdi_surface.h"
#include "input_routing.h"
#include "painting.h"

namespace user {
namespace {

// The active top-level window and the focus window are kept as handles rather than pointers. Every
// reader checks them with Find, so a destroyed window reads as none.
HWND g_active = nullptr;
HWND g_focus = nullptr;

// True for the window itself or for any of its descendants. A null hwnd is inside nothing.
bool Inside(HWND ancestor, HWND hwnd) { return hwnd && (hwnd == ancestor || IsChild(ancestor, hwnd)); }

// Converts through UTF-16, with two calls per step: a sizing call with no buffer, then the one
// that fills it. An empty string returns early, so no zero-length conversion is attempted.
std::string AnsiToUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    const int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(m), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8.data(), m, nullptr, nullptr);
    return utf8;
}

display::Rect ToDisplay(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

bool ShowCommandMinimises(int cmd) {
    return cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE || cmd == SW_FORCEMINIMIZE;
}

// SW_MINIMIZE is among the commands that leave activation alone, together with the explicitly
// non-activating ones.
bool ShowCommandActivates(int cmd) {
    return cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE &&
           cmd != SW_FORCEMINIMIZE;
}

// Packed as WM_SIZE expects: width in the low word, height in the high word. A 640 by 480 client
// area gives MAKELPARAM(640, 480).
LPARAM ClientSize(const Window& w) {
    const RECT c = ClientRect(w);
    return MAKELPARAM(c.right, c.bottom);
}

}  // namespace

// Relinks w at the front of its parent's children. For a top-level window, each owned window is
// then lifted in turn, recursively, so all of them end above w. The owned list is copied first
// because lifting reorders the desktop's children while they are being scanned.
void BringToTop(Window& w) {
    Window& parent = *w.parent;
    Unlink(w);
    Link(w, parent, true);
    if (!IsTopLevel(w)) return;
    std::vector<Window*> owned;
    for (Window* o : Desktop().children)
        if (o->owner == &w) owned.push_back(o);
    for (Window* o : owned) BringToTop(*o);
}

// Ignores handles that are not live top-level windows.
void Activate(HWND top) {
    Window* w = Find(top);
    if (!w || !IsTopLevel(*w)) return;
    if (g_active != top) {
        const HWND old = g_active;
        // Every SendMessageA may run a window procedure that destroys windows. Each send is
        // therefore guarded by a fresh Find, and w is looked up again before it is used.
        if (Find(old)) {
            SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
            if (Find(old))
                SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(top));
        }
        if (!(w = Find(top))) return;
        // g_active is set before the messages to top, so top's handlers already see it as active.
        g_active = top;
        BringToTop(*w);
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, top, OBJID_WINDOW, CHILDID_SELF);
        // Focus held inside another top-level window is dropped. g_focus is cleared before
        // WM_KILLFOCUS, so the handler sees no focus.
        if (g_focus && !Inside(top, g_focus)) {
            const HWND lost = g_focus;
            g_focus = nullptr;
            if (Find(lost)) SendMessageA(lost, WM_KILLFOCUS, 0, 0);
        }
        if (Find(top)) SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
        if (Find(top))
            SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(top)), reinterpret_cast<LPARAM>(old));
    }
    // Also runs when top was already active, so a repeated call asks the backend for keyboard
    // focus again. It is skipped if a handler activated another window meanwhile or if there is no
    // surface yet.
    w = Find(top);
    if (w && w->surface.id && g_active == top) display::Current().focus(w->surface.id);
}

void Deactivate() {
    // Both globals are cleared before any message is sent, so handlers see no active window and no
    // focus.
    const HWND old = g_active;
    const HWND lost = g_focus;
    g_active = nullptr;
    g_focus = nullptr;
    ForgetPressedKeys();
    if (Find(lost)) SendMessageA(lost, WM_KILLFOCUS, 0, 0);
    if (Find(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        if (Find(old)) SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), 0);
    }
    // The foreground is another program's now.
    if (old) NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, nullptr, OBJID_WINDOW, CHILDID_SELF);
}

// Recurses into visible, non-destroying owned windows in stacking order and returns the first
// enabled result. For example, a disabled main window M that owns an enabled dialog D gives D; if
// D were disabled and owned an enabled E, the result would be E. With no enabled candidate the
// result is top itself.
HWND ActivationTarget(HWND top) {
    Window* w = Find(top);
    if (!w || Enabled(*w)) return top;
    for (Window* o : Desktop().children)
        if (o->owner == w && (o->style & WS_VISIBLE) && !o->destroying) {
            const HWND t = ActivationTarget(o->hwnd);
            Window* tw = Find(t);
            if (tw && Enabled(*tw)) return t;
        }
    return top;
}

// The owner is preferred when it is visible, enabled and not being destroyed. Otherwise the
// topmost other top-level window meeting the same conditions is activated. With neither, the
// program deactivates, but only if leaving still held activation.
void ActivateNext(HWND leaving) {
    Window* w = Find(leaving);
    if (w && w->owner && Visible(*w->owner) && Enabled(*w->owner) && !w->owner->destroying) {
        Activate(w->owner->hwnd);
        return;
    }
    for (Window* t : Desktop().children)
        if (t->hwnd != leaving && Visible(*t) && Enabled(*t) && !t->destroying) {
            Activate(t->hwnd);
            return;
        }
    if (g_active == leaving) Deactivate();
}

void SyncSurface(Window& top) {
    // Minimised windows are hidden on the backend, so want is false while WS_MINIMIZE is set.
    const bool want = (top.style & WS_VISIBLE) && !(top.style & WS_MINIMIZE);
    display::Backend& backend = display::Current();
    // A surface is created lazily and only when it is to be shown, so a hidden window gets none
    // yet.
    if (!top.surface.id) {
        if (!want) return;
        display::SurfaceDesc desc;
        desc.bounds = ToDisplay(ScreenRect(top));
        desc.title = AnsiToUtf8(top.text);
        desc.class_name = top.cls->name;
        // WS_CAPTION is two bits (border and dialog frame), so both must be set.
        desc.decorated = (top.style & WS_CAPTION) == WS_CAPTION;
        // The window goes on the taskbar when it asks for it with WS_EX_APPWINDOW, or when it is
        // unowned and not a tool window.
        desc.taskbar = (top.ex_style & WS_EX_APPWINDOW) || (!top.owner && !(top.ex_style & WS_EX_TOOLWINDOW));
        desc.owner = top.owner ? top.owner->surface.id : 0;
        // Modality is fixed at creation, from whether the owner is disabled at that moment.
        desc.modal = top.owner && !Enabled(*top.owner);
        top.surface.id = backend.create_surface(desc);
        // A refused surface leaves id at 0, which SurfaceRefused detects afterwards.
        if (!top.surface.id) return;
        // A new surface starts hidden, so the comparison below makes the first set_visible call.
        top.surface.shown = false;
        top.surface.cursor = 0;
        UpdateSurfaceIcons(top);
    }
    // Only changes are sent to the backend and announced as show or hide events.
    if (top.surface.shown == want) return;
    top.surface.shown = want;
    backend.set_visible(top.surface.id, want);
    NotifyWinEvent(want ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, top.hwnd, OBJID_WINDOW, CHILDID_SELF);
}

bool SurfaceRefused(HWND hwnd) {
    const Window* w = Find(hwnd);
    // Mirrors the condition under which SyncSurface wants a surface.
    return w && IsTopLevel(*w) && (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE) && !w->surface.id;
}

void DestroySurface(Window& top) {
    if (!top.surface.id) return;
    display::Current().destroy_surface(top.surface.id);
    top.surface.id = 0;
    top.surface.frame = {};  // the memory went with the surface
    NotifyWinEvent(EVENT_OBJECT_DESTROY, top.hwnd, OBJID_WINDOW, CHILDID_SELF);
}

void UpdateSurfaceTitle(Window& top) {
    if (top.surface.id) display::Current().set_title(top.surface.id, AnsiToUtf8(top.text));
}

void UpdateSurfaceIcons(Window& top) {
    if (!top.surface.id) return;
    // The big icon comes from the window, else from the class. The small icon comes from the
    // window, then the class's small icon, then the big icon. An icon whose image cannot be read
    // is sent as an empty view.
    HICON big = top.icon_big ? top.icon_big : top.cls->info.hIcon;
    HICON small = top.icon_small ? top.icon_small : (top.cls->info.hIconSm ? top.cls->info.hIconSm : big);
    display::CursorImage big_image, small_image;
    const bool has_big = big && gdi::GetIconImage(big, &big_image);
    const bool has_small = small && gdi::GetIconImage(small, &small_image);
    display::Current().set_icons(top.surface.id, has_big ? big_image.image.view() : display::ImageView{},
                                 has_small ? small_image.image.view() : display::ImageView{});
}

void UpdateSurfaceBounds(Window& top) {
    if (top.surface.id) display::Current().set_bounds(top.surface.id, ToDisplay(ScreenRect(top)));
}

void FollowDesktopMinimised(Window& top, bool minimised) {
    // Nothing to do when the minimised state already matches, or when the window has no surface
    // the desktop could have minimised.
    if (((top.style & WS_MINIMIZE) != 0) == minimised || !top.surface.id) return;
    const HWND hwnd = top.hwnd;
    if (minimised) {
        top.style |= WS_MINIMIZE;
    } else {
        top.style &= ~static_cast<DWORD>(WS_MINIMIZE);
        InvalidateShown(top);
    }
    // Shown as far as the desktop goes: a later ShowWindow that restores
    // or hides the window then asks the backend again.
    top.surface.shown = !minimised && (top.style & WS_VISIBLE);
    // hwnd was saved beforehand because the handler may destroy the window, and top is not touched
    // after this send.
    SendMessageA(hwnd, WM_SIZE, minimised ? SIZE_MINIMIZED : SIZE_RESTORED, ClientSize(top));
}

void ForgetFocusIn(Window& w) {
    // Capture is released when it is held by the window or by a descendant.
    if (GetCapture() && Inside(w.hwnd, GetCapture())) ReleaseCapture();
    if (!g_focus || !Inside(w.hwnd, g_focus)) return;
    // Focus inside a child moves to its parent, unless that parent is itself being destroyed.
    // Focus inside a top-level window is cleared.
    if (IsTopLevel(w) || w.parent->destroying) SetFocus(nullptr);
    else SetFocus(w.parent->hwnd);
}

// Clears WS_VISIBLE without sending WM_SHOWWINDOW, which ShowWindow sends itself before calling
// here.
void HideWindow(Window& w) {
    if (!(w.style & WS_VISIBLE)) return;
    // Only a window that was really on screen (all ancestors visible) changes what lies under the
    // pointer.
    if (Visible(w)) RequestMouseMove();
    w.style &= ~static_cast<DWORD>(WS_VISIBLE);
    const HWND h = w.hwnd;
    if (IsTopLevel(w)) {
        SyncSurface(w);
        // Activation passes on only if this window held it.
        if (g_active == h) ActivateNext(h);
    } else if (Visible(*w.parent)) {
        // A child's old rectangle, in its parent's client coordinates, is repainted in the parent
        // when the parent is on screen.
        InvalidateExposed(*w.parent, w.rect);
    }
    // ActivateNext sends messages, so the window is looked up again before focus and capture are
    // cleared.
    if (Window* again = Find(h)) ForgetFocusIn(*again);
}

}  // namespace user

using user::Find;
using user::FindOrFail;
using user::Window;

extern "C" {

// Returns whether the window was visible before the call. Hiding an already hidden window returns
// FALSE and sends nothing.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) try {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    const bool was_visible = (w->style & WS_VISIBLE) != 0;
    if (nCmdShow == SW_HIDE) {
        if (!was_visible) return FALSE;
        SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
        if ((w = Find(hWnd))) user::HideWindow(*w);
        return TRUE;
    }
    // WM_SHOWWINDOW goes out before WS_VISIBLE is set. The window is then found again, since the
    // handler may destroy it.
    if (!was_visible) {
        SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Find(hWnd))) return FALSE;
        w->style |= WS_VISIBLE;
    }
    const bool top_level = user::IsTopLevel(*w);
    // Only a top-level window is minimised, but a non-minimising command restores any window with
    // WS_MINIMIZE. SyncSurface runs before WM_SIZE, so the backend state is settled when the
    // handler sees the message.
    if (top_level && user::ShowCommandMinimises(nCmdShow) && !(w->style & WS_MINIMIZE)) {
        w->style |= WS_MINIMIZE;
        user::SyncSurface(*w);
        SendMessageA(hWnd, WM_SIZE, SIZE_MINIMIZED, user::ClientSize(*w));
    } else if (!user::ShowCommandMinimises(nCmdShow) && (w->style & WS_MINIMIZE)) {
        w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
        user::SyncSurface(*w);
        user::InvalidateShown(*w);
        SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, user::ClientSize(*w));
    }
    // The WM_SIZE handlers may have destroyed the window; the previous visibility is still
    // reported.
    if (!(w = Find(hWnd))) return was_visible;
    if (!was_visible) {
        // A newly shown top-level window gets its surface here, after WM_SHOWWINDOW and any
        // minimising, so it carries the title and owner the window has by now.
        if (top_level) user::SyncSurface(*w);
        user::InvalidateShown(*w);
        if (user::Visible(*w)) user::RequestMouseMove();
    }
    // Activation needs an activating command and a window that is enabled together with all its
    // ancestors.
    if (top_level && user::ShowCommandActivates(nCmdShow) && user::Enabled(*w)) user::Activate(hWnd);
    return was_visible;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    const Window* w = Find(hWnd);
    return w && user::Visible(*w);
}

BOOL WINAPI IsIconic(HWND hWnd) {
    const Window* w = Find(hWnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND hWnd) {
    const Window* w = Find(hWnd);
    return w && (w->style & WS_MAXIMIZE);
}

// Returns the previous disabled state, non-zero if the window was disabled. When disabling,
// WM_CANCELMODE is sent before WS_DISABLED is set, and focus and capture inside the window are
// dropped before WM_ENABLE.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    const bool was_disabled = (w->style & WS_DISABLED) != 0;
    if (bEnable && was_disabled) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
    } else if (!bEnable && !was_disabled) {
        SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        if (!(w = Find(hWnd))) return FALSE;
        w->style |= WS_DISABLED;
        user::ForgetFocusIn(*w);
        if (Find(hWnd)) SendMessageA(hWnd, WM_ENABLE, FALSE, 0);
    }
    return was_disabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    const Window* w = Find(hWnd);
    return w && !(w->style & WS_DISABLED);
}

// Setting focus first activates the top-level window containing hWnd, which may already drop focus
// held elsewhere. The return value is the focus as it was before any of this.
HWND WINAPI SetFocus(HWND hWnd) {
    const HWND previous = user::g_focus;
    if (!hWnd) {
        user::g_focus = nullptr;
        if (Find(previous)) SendMessageA(previous, WM_KILLFOCUS, 0, 0);
        return previous;
    }
    Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    const HWND top = user::TopLevelOf(*w).hwnd;
    if (user::g_active != top) user::Activate(top);
    // Does nothing more if activation destroyed the window or if the window already has focus.
    if (!Find(hWnd) || user::g_focus == hWnd) return previous;
    // old is re-read after activation, because activation may have cleared g_focus.
    const HWND old = user::g_focus;
    user::g_focus = hWnd;
    if (Find(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // The g_focus checks skip WM_SETFOCUS and the focus event when the WM_KILLFOCUS handler moved
    // focus elsewhere.
    if (Find(hWnd) && user::g_focus == hWnd) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    if (Find(hWnd) && user::g_focus == hWnd) NotifyWinEvent(EVENT_OBJECT_FOCUS, hWnd, OBJID_CLIENT, CHILDID_SELF);
    return previous;
}

HWND WINAPI GetFocus(void) { return Find(user::g_focus) ? user::g_focus : nullptr; }

// A child handle activates its top-level window.
HWND WINAPI SetActiveWindow(HWND hWnd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    const HWND previous = GetActiveWindow();
    user::Activate(user::TopLevelOf(*w).hwnd);
    return previous;
}

HWND WINAPI GetActiveWindow(void) { return Find(user::g_active) ? user::g_active : nullptr; }

// TRUE when some window was active before the call or when hWnd is active after it.
BOOL WINAPI SetForegroundWindow(HWND hWnd) { return SetActiveWindow(hWnd) != nullptr || GetActiveWindow() == hWnd; }

HWND WINAPI GetForegroundWindow(void) { return GetActiveWindow(); }

BOOL WINAPI BringWindowToTop(HWND hWnd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    // A top-level window is raised through activation. A child is restacked among its siblings and
    // repainted.
    if (user::IsTopLevel(*w)) {
        user::Activate(hWnd);
    } else {
        user::BringToTop(*w);
        user::InvalidateShown(*w);
    }
    return TRUE;
}

}  // extern "C"
