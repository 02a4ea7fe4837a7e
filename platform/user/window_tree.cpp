// The handle table, the window tree and the geometry derived from it.
#include "window_tree.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace user {
namespace {

// Owns every window record, keyed by handle value. next is the last handle given out, and desktop
// points at the record that Find hides.
struct Store {
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::uintptr_t next = 0x10000;
    Window* desktop = nullptr;
};

// Function-local static, so the store is built on first use.
Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

Window* Find(HWND hwnd) {
    Store& s = TheStore();
    auto it = s.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    // The desktop is in the map but is never returned here. Callers given its handle treat it as
    // invalid unless they resolve it first.
    if (it == s.windows.end() || it->second.get() == s.desktop) return nullptr;
    return it->second.get();
}

Window* FindOrFail(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Window& AddWindow() {
    Store& s = TheStore();
    std::unique_ptr<Window> w(new Window());
    // Handles advance by 4 before use, so the first is 0x10004, and a value is never given out
    // again after removal.
    s.next += 4;
    w->hwnd = reinterpret_cast<HWND>(s.next);
    Window& ref = *w;
    s.windows.emplace(s.next, std::move(w));
    return ref;
}

void RemoveWindow(Window& w) { TheStore().windows.erase(reinterpret_cast<std::uintptr_t>(w.hwnd)); }

Window& Desktop() {
    Store& s = TheStore();
    // The desktop record is made on first call with no parent, so tree walks that stop at a null
    // parent stop at it.
    if (!s.desktop) {
        Window& d = AddWindow();
        d.style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        s.desktop = &d;
    }
    // Its size is refreshed from the screen on each call while a display is installed.
    if (display::Installed()) {
        const display::ScreenInfo screen = display::Current().screen();
        s.desktop->rect = {0, 0, screen.width, screen.height};
    }
    return *s.desktop;
}

// Until the desktop exists, a window with a null parent also counts as top-level.
bool IsTopLevel(const Window& w) { return w.parent == TheStore().desktop; }

// Precondition: w lies under the desktop and is not the desktop itself; otherwise the walk reaches
// a null parent.
Window& TopLevelOf(Window& w) {
    Window* p = &w;
    while (!IsTopLevel(*p)) p = p->parent;
    return *p;
}

std::size_t LiveWindowCount() {
    Store& s = TheStore();
    return s.windows.size() - (s.desktop ? 1 : 0);
}

std::vector<HWND> Handles(const std::vector<Window*>& windows) {
    std::vector<HWND> out;
    out.reserve(windows.size());
    for (const Window* w : windows) out.push_back(w->hwnd);
    return out;
}

// Children are kept with the top of the stacking order first. at_top rotates the appended entry to
// the front; otherwise it stays at the back.
void Link(Window& w, Window& parent, bool at_top) {
    w.parent = &parent;
    auto& siblings = parent.children;
    siblings.push_back(&w);
    if (at_top) std::rotate(siblings.begin(), siblings.end() - 1, siblings.end());
}

// Leaves w.parent set.
void Unlink(Window& w) {
    if (!w.parent) return;
    auto& siblings = w.parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &w), siblings.end());
}

// Example: WS_BORDER alone gives 1, while WS_CAPTION, which contains WS_BORDER, gives 0.
int BorderWidth(DWORD style) { return (style & WS_CAPTION) == WS_BORDER ? 1 : 0; }

// Adds each ancestor's origin plus its border, stopping below the desktop. A child at
// (10,10,50,30) in a top-level window at (100,200) with WS_BORDER lands at (111,211,151,231).
RECT ScreenRect(const Window& w) {
    RECT r = w.rect;
    for (const Window* p = w.parent; p && p->parent; p = p->parent) {
        const int b = BorderWidth(p->style);
        r = Offset(r, p->rect.left + b, p->rect.top + b);
    }
    return r;
}

RECT ClientScreenRect(const Window& w) {
    const RECT r = ScreenRect(w);
    const int b = BorderWidth(w.style);
    RECT c{r.left + b, r.top + b, r.right - b, r.bottom - b};
    // Clamped so that a window less than twice the border wide or high gets an empty client area
    // rather than an inverted one.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

RECT ClientRect(const Window& w) {
    const RECT c = ClientScreenRect(w);
    return {0, 0, c.right - c.left, c.bottom - c.top};
}

namespace {
// Framebuffer coordinates are relative to the top-level window's rectangle.
POINT FrameOrigin(const Window& w) {
    const Window& top = TopLevelOf(const_cast<Window&>(w));
    return {top.rect.left, top.rect.top};
}
}  // namespace

RECT FrameWindowRect(const Window& w) {
    const POINT o = FrameOrigin(w);
    return Offset(ScreenRect(w), -o.x, -o.y);
}

RECT FrameClientRect(const Window& w) {
    const POINT o = FrameOrigin(w);
    return Offset(ClientScreenRect(w), -o.x, -o.y);
}

RECT FrameVisibleRect(const Window& w) {
    if (!Visible(w)) return {};
    RECT r = FrameWindowRect(w);
    // Clips by the client area of each intermediate parent. The loop stops at the top-level
    // window, whose client area is applied once below.
    for (const Window* p = w.parent; p && !IsTopLevel(*p) && p->parent; p = p->parent)
        r = Intersect(r, FrameClientRect(*p));
    if (!IsTopLevel(w)) r = Intersect(r, FrameClientRect(TopLevelOf(const_cast<Window&>(w))));
    return r;
}

// The walk stops at the desktop, which has no parent, so the desktop's own flags are ignored.
bool Visible(const Window& w) {
    for (const Window* p = &w; p && p->parent; p = p->parent)
        if (!(p->style & WS_VISIBLE)) return false;
    return true;
}

bool Enabled(const Window& w) {
    for (const Window* p = &w; p && p->parent; p = p->parent)
        if (p->style & WS_DISABLED) return false;
    return true;
}

bool SizeAllowed(int cx, int cy, bool top_level) {
    if (cx > kMaxWindowSide || cy > kMaxWindowSide) return false;
    // The area is computed in 64 bits. For a top-level window, 4096 by 4096 (exactly 2^24) is
    // allowed and 4097 by 4096 is not.
    return !top_level || static_cast<long long>(cx) * cy <= kMaxFramePixels;
}

void LimitSize(int* cx, int* cy, bool top_level) {
    *cx = std::min(*cx, kMaxWindowSide);
    *cy = std::min(*cy, kMaxWindowSide);
    // Only the height shrinks: 8000 by 4000 becomes 8000 by 2097, since 16777216 / 8000 = 2097. cx
    // is never 0 here because a zero area always fits.
    if (top_level && !SizeAllowed(*cx, *cy, true)) *cy = static_cast<int>(kMaxFramePixels / *cx);
}

}  // namespace user
