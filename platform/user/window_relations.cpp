// Relations between windows: parent, owner, siblings in stacking order,
// enumeration, and FindWindowA over the program's own top-level windows
// and, by class name, over other programs' windows.
#include <algorithm>
#include <cstdint>
#include <map>

#include "api_guard.h"
#include "window_class.h"
#include "window_tree.h"

namespace user {
namespace {

// Handles of other programs' windows: one stable value per class name,
// outside the range of the program's own handles.
constexpr std::uintptr_t kForeignBase = 0x7F000000;

// Shared map from lowercased class name to the handle made up for it. Entries are only ever added,
// so a class keeps its handle for the life of the process.
std::map<std::string, HWND>& ForeignHandles() {
    static std::map<std::string, HWND> handles;
    return handles;
}

// Lowercases ASCII letters only, so foreign class names match case-insensitively for A-Z while
// every other byte compares exactly.
std::string Lower(const char* s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

HWND ForeignHandle(const char* class_name) {
    auto& handles = ForeignHandles();
    const std::string key = Lower(class_name);
    auto it = handles.find(key);
    if (it != handles.end()) return it->second;
    // Handles count up from the base in steps of 4 by map size: the first class seen gets
    // 0x7F000004, the second 0x7F000008. The program's own handles start at 0x10004 and also step
    // by 4.
    const HWND h = reinterpret_cast<HWND>(kForeignBase + 4 * (handles.size() + 1));
    handles.emplace(key, h);
    return h;
}

// The class name of a foreign handle; nullptr for any other handle.
const std::string* ForeignClass(HWND hwnd) {
    // Linear search over the map, because it is keyed by name rather than by handle.
    for (const auto& [name, h] : ForeignHandles())
        if (h == hwnd) return &name;
    return nullptr;
}

// Depth-first walk in which each window is reported before its own children. The handle snapshot
// and the Find checks before and after the callback skip windows that earlier callbacks destroyed.
// A false from the callback stops the whole walk, up through every level.
bool EnumTree(const std::vector<Window*>& children, WNDENUMPROC proc, LPARAM lParam) {
    for (HWND h : Handles(children)) {
        if (!Find(h)) continue;
        if (!proc(h, lParam)) return false;
        if (Window* w = Find(h))
            if (!EnumTree(w->children, proc, lParam)) return false;
    }
    return true;
}

}  // namespace
}  // namespace user

using user::Find;
using user::FindOrFail;
using user::Window;

extern "C" {

BOOL WINAPI IsWindow(HWND hWnd) {
    // A foreign handle counts as a window only while the backend still reports a window of its
    // class. Without an installed display it is never valid.
    if (Find(hWnd)) return TRUE;
    if (const std::string* cls = user::ForeignClass(hWnd))
        return display::Installed() && display::Current().foreign_window_exists(*cls);
    return FALSE;
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    const Window* w = Find(hWnd);
    if (!w || !hWndParent) return FALSE;
    // Walks up from hWnd to its top-level window. A top-level hWnd is therefore never a child, and
    // the desktop handle given as parent never matches.
    for (const Window* p = w; !user::IsTopLevel(*p); p = p->parent)
        if (p->parent->hwnd == hWndParent) return TRUE;
    return FALSE;
}

HWND WINAPI GetParent(HWND hWnd) {
    const Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    if (!user::IsTopLevel(*w)) return w->parent->hwnd;
    // A top-level window reports its owner as parent only when it has WS_POPUP. Other top-level
    // windows have none.
    return (w->style & WS_POPUP) && w->owner ? w->owner->hwnd : nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
    Window* w = FindOrFail(hwnd);
    if (!w) return nullptr;
    switch (gaFlags) {
    // For a top-level window this is the desktop's handle.
    case GA_PARENT: return w->parent->hwnd;
    case GA_ROOT: return user::TopLevelOf(*w).hwnd;
    case GA_ROOTOWNER: {
        Window* r = &user::TopLevelOf(*w);
        while (r->owner) r = r->owner;
        return r->hwnd;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    // Find never returns the desktop record, so the desktop handle is resolved here to allow
    // GW_CHILD and the other queries on it.
    Window* w = (hWnd == GetDesktopWindow()) ? &user::Desktop() : FindOrFail(hWnd);
    if (!w) return nullptr;
    if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->hwnd;
    if (uCmd == GW_OWNER) return w->owner ? w->owner->hwnd : nullptr;
    if (uCmd == GW_ENABLEDPOPUP) {
        // Returns the first window in stacking order among top-level windows owned by w that are
        // visible and have their own WS_DISABLED bit clear.
        for (Window* o : user::Desktop().children)
            if (o->owner == w && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return o->hwnd;
        return nullptr;
    }
    // The desktop has no parent, so sibling queries on it return nullptr.
    if (!w->parent) return nullptr;
    const auto& siblings = w->parent->children;
    const auto it = std::find(siblings.begin(), siblings.end(), w);
    switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front()->hwnd;
    case GW_HWNDLAST: return siblings.back()->hwnd;
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : (*(it + 1))->hwnd;
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : (*(it - 1))->hwnd;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

// A null hWnd asks for the topmost top-level window.
HWND WINAPI GetTopWindow(HWND hWnd) { return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD); }

HWND WINAPI GetDesktopWindow(void) { return user::Desktop().hwnd; }

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) try {
    if (!lpEnumFunc) return FALSE;
    // Covers top-level windows only, in stacking order. The handle snapshot lets callbacks create
    // or destroy windows without disturbing the loop.
    for (HWND h : user::Handles(user::Desktop().children))
        if (Find(h) && !lpEnumFunc(h, lParam)) return FALSE;
    return TRUE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) try {
    if (!lpEnumFunc) return FALSE;
    // A null parent enumerates every window under the desktop, descendants included.
    const Window* w = hWndParent ? FindOrFail(hWndParent) : &user::Desktop();
    if (!w) return FALSE;
    return user::EnumTree(w->children, lpEnumFunc, lParam);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) try {
    user::WindowClass* cls = nullptr;
    if (lpClassName) { cls = user::LookupClass(lpClassName); }
    // The program's own windows are searched first. The topmost top-level window not being
    // destroyed that matches every given criterion wins, and a null argument matches anything.
    for (Window* w : user::Desktop().children) {
        if (w->destroying) continue;
        if (lpClassName && w->cls != cls) continue;
        if (lpWindowName && w->text != lpWindowName) continue;
        return w->hwnd;
    }
    // Other programs' windows are known by class name only.
    if (lpClassName && !lpWindowName && !IS_INTRESOURCE(lpClassName) && display::Installed() &&
        display::Current().foreign_window_exists(lpClassName))
        return user::ForeignHandle(lpClassName);
    return nullptr;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HWND>(nullptr); }

}  // extern "C"
