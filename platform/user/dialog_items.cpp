// A dialog's controls by id and the tab and group order among them:
// GetDlgItem, GetDlgCtrlID, SendDlgItemMessageA, SetDlgItemTextA,
// GetDlgItemTextA, GetNextDlgTabItem, GetNextDlgGroupItem.
#include <vector>

#include "api_guard.h"
#include "windows.h"

namespace {

constexpr DWORD kErrorControlIdNotFound = 1421;  // ERROR_CONTROL_ID_NOT_FOUND

std::vector<HWND> Children(HWND dialog) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

// A control the keyboard can move to: visible and enabled.
bool Reachable(HWND hwnd) {
    const DWORD style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The index of the dialog's child that is `hwnd` or holds it; -1 for none.
int IndexOf(const std::vector<HWND>& children, HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == hwnd) return static_cast<int>(i);
    return -1;
}

}  // namespace

extern "C" {

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (static_cast<int>(GetWindowLongPtrA(c, GWLP_ID)) == nIDDlgItem) return c;
    SetLastError(kErrorControlIdNotFound);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(GetWindowLongPtrA(hWnd, GWLP_ID));
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) try {
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SendMessageA(item, Msg, wParam, lParam) : 0;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<LRESULT>(0); }

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) try {
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SetWindowTextA(item, lpString) : FALSE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    if (!item) {
        if (lpString && cchMax > 0) lpString[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, lpString, cchMax));
}

// The next (or previous) visible, enabled WS_TABSTOP control after hCtl in
// the stacking order, wrapping around; hCtl NULL starts before the first
// (or after the last). hCtl itself when no other qualifies.
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND> children = Children(hDlg);
    const int n = static_cast<int>(children.size());
    if (n == 0) return nullptr;
    int start = hCtl ? IndexOf(children, hDlg, hCtl) : -1;
    if (start < 0) start = bPrevious ? n : -1;
    const int step = bPrevious ? -1 : 1;
    for (int k = 1; k <= n; ++k) {
        const int i = ((start + step * k) % n + n) % n;
        HWND c = children[static_cast<std::size_t>(i)];
        if ((StyleOf(c) & WS_TABSTOP) && Reachable(c)) return c;
    }
    return hCtl;
}

// The next (or previous) visible, enabled control of hCtl's group: the run
// of controls from one with WS_GROUP up to the next one with WS_GROUP,
// wrapping within the group. hCtl itself when no other qualifies.
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND> children = Children(hDlg);
    const int n = static_cast<int>(children.size());
    const int at = hCtl ? IndexOf(children, hDlg, hCtl) : 0;
    if (n == 0 || at < 0) return hCtl;
    int first = at;
    while (first > 0 && !(StyleOf(children[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    int end = at + 1;
    while (end < n && !(StyleOf(children[static_cast<std::size_t>(end)]) & WS_GROUP)) ++end;
    const int size = end - first;
    const int step = bPrevious ? -1 : 1;
    for (int k = 1; k < size; ++k) {
        const int i = first + (((at - first) + step * k) % size + size) % size;
        HWND c = children[static_cast<std::size_t>(i)];
        if (Reachable(c)) return c;
    }
    return hCtl;
}

}  // extern "C"
