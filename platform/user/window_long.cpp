// The window long values: styles, window procedure, instance, owner, id,
// user data and the window extra bytes (where a dialog keeps DWLP_*).
#include <cstring>

#include "painting.h"
#include "window_state.h"
#include "window_tree.h"

namespace user {
namespace {

// The index is a byte offset into the window extra bytes. memcpy lets it be unaligned: with 12
// extra bytes and an 8-byte LONG_PTR, offsets 0 to 4 pass and 5 fails.
template <typename T>
bool ReadExtra(const Window& w, int index, T* out) {
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w.extra.size()) return false;
    std::memcpy(out, w.extra.data() + index, sizeof(T));
    return true;
}

template <typename T>
bool WriteExtra(Window& w, int index, T value) {
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w.extra.size()) return false;
    std::memcpy(w.extra.data() + index, &value, sizeof(T));
    return true;
}

// Only the named GWL_/GWLP_ indexes are handled here; false sends the caller on to the extra
// bytes. GWLP_HWNDPARENT gives the owner of a top-level window and the parent of a child.
bool ReadLong(const Window& w, int index, LONG_PTR* out) {
    switch (index) {
    case GWL_STYLE: *out = static_cast<LONG_PTR>(w.style); return true;
    case GWL_EXSTYLE: *out = static_cast<LONG_PTR>(w.ex_style); return true;
    case GWLP_WNDPROC: *out = reinterpret_cast<LONG_PTR>(w.proc); return true;
    case GWLP_HINSTANCE: *out = reinterpret_cast<LONG_PTR>(w.instance); return true;
    case GWLP_HWNDPARENT:
        *out = reinterpret_cast<LONG_PTR>(IsTopLevel(w) ? (w.owner ? w.owner->hwnd : nullptr) : w.parent->hwnd);
        return true;
    case GWLP_ID: *out = w.id; return true;
    case GWLP_USERDATA: *out = w.user_data; return true;
    default: return false;
    }
}

// Style changes go through WM_STYLECHANGING/WM_STYLECHANGED; visibility
// and frame follow the new bits.
void ChangeStyle(HWND hwnd, int index, DWORD value) {
    STYLESTRUCT ss{};
    Window* w = Find(hwnd);
    // Only GWL_STYLE and GWL_EXSTYLE reach here, so any index other than GWL_STYLE is treated as
    // the extended style.
    ss.styleOld = index == GWL_STYLE ? w->style : w->ex_style;
    ss.styleNew = value;
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // The window procedure may destroy the window during WM_STYLECHANGING, so the window is looked
    // up again. It may also edit ss.styleNew, and that edited value is what gets stored.
    if (!(w = Find(hwnd))) return;
    if (index == GWL_STYLE) {
        const bool was_visible = Visible(*w);
        w->style = ss.styleNew;
        // A top-level window's surface is synced to the new bits, and a window that has just
        // become visible is invalidated so that it gets painted.
        if (IsTopLevel(*w)) SyncSurface(*w);
        if (!was_visible && Visible(*w)) InvalidateShown(*w);
    } else {
        w->ex_style = ss.styleNew;
    }
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
}

}  // namespace
}  // namespace user

using user::Find;
using user::FindOrFail;
using user::Window;

extern "C" {

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) {
    const Window* w = FindOrFail(hWnd);
    if (!w) return 0;
    LONG_PTR v = 0;
    // Named indexes are tried first, then the extra bytes as a LONG_PTR.
    if (user::ReadLong(*w, nIndex, &v) || user::ReadExtra(*w, nIndex, &v)) return v;
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Window* w = FindOrFail(hWnd);
    if (!w) return 0;
    LONG_PTR old = 0;
    // Reading the old value is also the index check: an index that is neither named nor inside the
    // extra bytes fails before anything changes.
    if (!user::ReadLong(*w, nIndex, &old) && !user::ReadExtra(*w, nIndex, &old)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE: user::ChangeStyle(hWnd, nIndex, static_cast<DWORD>(dwNewLong)); break;
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(dwNewLong); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(dwNewLong); break;
    case GWLP_HWNDPARENT:
        // For a child, GWLP_HWNDPARENT succeeds but changes nothing. For a top-level window, the
        // owner becomes the top-level window above the given handle, or none if that handle is
        // unknown.
        if (user::IsTopLevel(*w)) {
            Window* owner = Find(reinterpret_cast<HWND>(dwNewLong));
            w->owner = owner ? &user::TopLevelOf(*owner) : nullptr;
        }
        break;
    case GWLP_ID: w->id = dwNewLong; break;
    case GWLP_USERDATA: w->user_data = dwNewLong; break;
    default: user::WriteExtra(*w, nIndex, dwNewLong); break;
    }
    return old;
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
    const Window* w = FindOrFail(hWnd);
    if (!w) return 0;
    LONG small = 0;
    // A non-negative index reads a LONG-sized value from the extra bytes, which can fit near the
    // end where a LONG_PTR would not.
    if (nIndex >= 0) {
        if (user::ReadExtra(*w, nIndex, &small)) return small;
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Negative indexes go through the pointer-sized read and are truncated to LONG.
    return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    Window* w = FindOrFail(hWnd);
    if (!w) return 0;
    if (nIndex >= 0) {
        LONG old = 0;
        if (!user::ReadExtra(*w, nIndex, &old)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        user::WriteExtra(*w, nIndex, dwNewLong);
        return old;
    }
    // Style values are widened without sign extension, so a style with the top bit set (WS_POPUP)
    // stays a positive DWORD, while other values keep their sign.
    const LONG_PTR value = (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
                               ? static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))
                               : static_cast<LONG_PTR>(dwNewLong);
    return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, value));
}

}  // extern "C"
