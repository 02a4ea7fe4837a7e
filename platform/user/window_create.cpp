// Creating and destroying windows: CreateWindowExA with WM_NCCREATE and
// WM_CREATE, and DestroyWindow with its owned windows and children.
#include <algorithm>

#include "api_guard.h"
#include "dialog_state.h"
#include "message_queue.h"
#include "painting.h"
#include "window_class.h"
#include "window_state.h"
#include "window_tree.h"

namespace user {
namespace {

// Where CW_USEDEFAULT places and sizes a top-level window.
RECT DefaultTopLevelRect(int x, int y, int cx, int cy) {
    const display::ScreenInfo screen = display::Current().screen();
    const RECT work{screen.work_area.left, screen.work_area.top, screen.work_area.right, screen.work_area.bottom};
    if (x == CW_USEDEFAULT) {
        x = work.left;
        y = work.top;
    }
    if (cx == CW_USEDEFAULT) {
        cx = (work.right - work.left) / 2;
        cy = (work.bottom - work.top) / 2;
    }
    return {x, y, x + std::max(0, cx), y + std::max(0, cy)};
}

void MarkDestroying(Window& w) {
    w.destroying = true;
    for (Window* c : w.children) MarkDestroying(*c);
}

// WM_DESTROY goes to a window before its children.
void SendDestroy(HWND hwnd) {
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    if (Window* w = Find(hwnd))
        for (HWND child : Handles(w->children)) SendDestroy(child);
}

// WM_NCDESTROY goes to the children first; then the window is freed.
void FinishDestroy(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    for (HWND child : Handles(w->children)) FinishDestroy(child);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    // A dialog's state (its template font) goes with the window, also where
    // the window's procedure is not the dialog manager's, which would have
    // released it on WM_NCDESTROY.
    ReleaseDialogState(hwnd);
    if (!(w = Find(hwnd))) return;
    for (HWND child : Handles(w->children)) FinishDestroy(child);  // made during WM_DESTROY
    DropMessagesFor(hwnd);
    if (IsTopLevel(*w)) {
        ReleaseSurfaceDCs(*w);
        DestroySurface(*w);
        for (Window* o : Desktop().children)
            if (o->owner == w) o->owner = nullptr;
    }
    Unlink(*w);
    w->cls->windows--;
    RemoveWindow(*w);
}

}  // namespace
}  // namespace user

using user::Find;
using user::FindOrFail;
using user::Window;

extern "C" {

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) try {
    user::WindowClass* cls = user::LookupClass(lpClassName);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = nullptr;
    if (hWndParent && hWndParent != HWND_DESKTOP && hWndParent != GetDesktopWindow()) {
        parent = FindOrFail(hWndParent);
        if (!parent) return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // A top-level window that is not a pop-up always has a caption; all
    // top-level windows clip their siblings.
    if (!child) {
        dwStyle |= WS_CLIPSIBLINGS;
        if (!(dwStyle & WS_POPUP)) dwStyle |= WS_CAPTION;
    }
    const bool show = (dwStyle & WS_VISIBLE) != 0;
    RECT rect;
    if (child) {
        const int x = X == CW_USEDEFAULT ? 0 : X;
        const int y = X == CW_USEDEFAULT ? 0 : Y;
        const int cx = nWidth == CW_USEDEFAULT ? 0 : std::max(0, nWidth);
        const int cy = nWidth == CW_USEDEFAULT ? 0 : std::max(0, nHeight);
        rect = {x, y, x + cx, y + cy};
    } else {
        rect = user::DefaultTopLevelRect(X, Y, nWidth, nHeight);
    }
    // A window larger than the core keeps is refused, not shrunk: its
    // creator learns that its layout cannot be shown.
    if (!user::SizeAllowed(rect.right - rect.left, rect.bottom - rect.top, !child)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }

    Window& w = user::AddWindow();
    const HWND hwnd = w.hwnd;
    w.cls = cls;
    cls->windows++;
    w.proc = cls->info.lpfnWndProc;
    w.style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
    w.ex_style = dwExStyle;
    w.instance = hInstance;
    w.extra.assign(static_cast<std::size_t>(cls->info.cbWndExtra), 0);
    if (child) {
        w.id = reinterpret_cast<LONG_PTR>(hMenu);
        w.rect = rect;
        // A new child goes to the bottom of its siblings: a dialog's first
        // control stays on top of the ones created after it.
        user::Link(w, *parent, false);
    } else {
        w.rect = rect;
        w.owner = parent ? &user::TopLevelOf(*parent) : nullptr;
        user::Link(w, user::Desktop(), true);
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = parent ? parent->hwnd : nullptr;
    cs.x = w.rect.left;
    cs.y = w.rect.top;
    cs.cx = w.rect.right - w.rect.left;
    cs.cy = w.rect.bottom - w.rect.top;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Find(hwnd)) return nullptr;
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* made = Find(hwnd);
    if (!made) return nullptr;
    const RECT client = user::ClientRect(*made);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (!(made = Find(hwnd))) return nullptr;
    const int b = user::BorderWidth(made->style);
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(made->rect.left + b, made->rect.top + b));
    if (show && Find(hwnd)) ShowWindow(hwnd, SW_SHOW);
    if (user::SurfaceRefused(hwnd)) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return Find(hwnd) ? hwnd : nullptr;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HWND>(nullptr); }

BOOL WINAPI DestroyWindow(HWND hWnd) try {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (w->destroying) return TRUE;
    // The windows it owns go first.
    if (user::IsTopLevel(*w)) {
        std::vector<HWND> owned;
        for (Window* o : user::Desktop().children)
            if (o->owner == w) owned.push_back(o->hwnd);
        for (HWND o : owned) DestroyWindow(o);
        if (!(w = Find(hWnd)) || w->destroying) return TRUE;
    }
    user::MarkDestroying(*w);
    user::HideWindow(*w);
    if ((w = Find(hWnd))) user::ForgetFocusIn(*w);
    if (GetActiveWindow() == hWnd) user::ActivateNext(hWnd);
    user::SendDestroy(hWnd);
    user::FinishDestroy(hWnd);
    return TRUE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

}  // extern "C"
