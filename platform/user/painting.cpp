// Invalidation, WM_PAINT, BeginPaint/EndPaint, window DCs and presenting
// the framebuffers of top-level windows. See painting.h for the model.
#include "painting.h"

#include <algorithm>
#include <map>
#include <utility>

#include "api_guard.h"
#include "gdi_surface.h"
#include "message_queue.h"

namespace user {
namespace {

// One entry per DC handed out on a framebuffer. `top` names the top-level window whose surface it
// draws on, and `clip` is in that surface's pixels. CloseSurfaceDC adds `clip` to the surface's
// dirty box, so the next present shows what the DC drew.
struct OpenDC {
    HWND top = nullptr;  // NULL for the screen DC
    RECT clip{};         // framebuffer pixels the DC may have changed
};

// Only DCs recorded here count as open. ReleaseDC returns 0 for any other handle, and
// CloseSurfaceDC ignores it.
std::map<HDC, OpenDC>& OpenDCs() {
    static std::map<HDC, OpenDC> dcs;
    return dcs;
}

// Pre-order walk: a window comes before its children, and the children list is read from back to
// front, each with its whole subtree before the next sibling. With top T, children [A, B] and A's
// child A1, the order is T, B, A, A1.
void AppendPaintOrder(Window& w, std::vector<Window*>& out) {
    out.push_back(&w);
    // A minimised window shows only what it paints itself (its icon); its
    // children keep their updates until it is restored.
    if (w.style & WS_MINIMIZE) return;
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) AppendPaintOrder(**it, out);
}

std::vector<Window*> PaintOrder(Window& top) {
    std::vector<Window*> order;
    AppendPaintOrder(top, order);
    return order;
}

POINT Origin(const RECT& r) { return {r.left, r.top}; }

// True when every edge of `inner` lies within `outer`. Edges may touch.
bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The bounding box of `box` less `cut`, where that is a rectangle again;
// `box` itself otherwise.
RECT Subtract(const RECT& box, const RECT& cut) {
    // A cut covering the whole box leaves nothing, so the result is the all-zero rectangle.
    if (Contains(cut, box)) return {};
    RECT r = box;
    // A cut spanning the box's full height can trim only a left or right strip. For box
    // {0,0,100,50} and cut {0,0,30,50} the result is {30,0,100,50}. A cut {40,0,60,50} in the
    // middle leaves two pieces whose bounding box is the box, so nothing changes.
    if (cut.top <= box.top && cut.bottom >= box.bottom) {
        if (cut.left <= box.left && cut.right > box.left) r.left = cut.right;
        else if (cut.right >= box.right && cut.left < box.right) r.right = cut.left;
    } else if (cut.left <= box.left && cut.right >= box.right) {
        if (cut.top <= box.top && cut.bottom > box.top) r.top = cut.bottom;
        else if (cut.bottom >= box.bottom && cut.top < box.bottom) r.bottom = cut.top;
    }
    return Empty(r) ? RECT{} : r;
}

// For example, (HBRUSH)(COLOR_WINDOW + 1) gives GetSysColorBrush(COLOR_WINDOW). Values above 31
// pass through as real brushes.
HBRUSH ResolveBrush(HBRUSH brush) {
    // A class background may name a system colour as COLOR_* + 1.
    const auto value = reinterpret_cast<ULONG_PTR>(brush);
    if (value > 0 && value <= 31) return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}

// Points the top-level window's framebuffer at memory as big as the
// window: the surface's frame memory, or the window's own before it has a
// surface. Asked before each paint.
void SizeFrame(Window& top) {
    Surface& s = top.surface;
    // An inverted window rectangle gives a zero width rather than a negative one.
    const int w = std::max(0L, static_cast<long>(top.rect.right - top.rect.left));
    const int h = std::max(0L, static_cast<long>(top.rect.bottom - top.rect.top));
    if (s.id) {
        // The backend's memory, asked afresh: it may have moved it.
        s.frame = display::Current().frame_memory(s.id, w, h);
        s.own = {};
        return;
    }
    // The own image is only reallocated when the size changes. The new one is zero-filled, so
    // earlier contents are lost on a resize.
    if (s.own.width != w || s.own.height != h) s.own = display::Image::Filled(w, h, 0);
    s.frame = s.own.memory();
}

// The DC's origin is the client or window corner inside the top-level framebuffer. SizeFrame runs
// first, so `frame` points at memory of the current size before the DC captures it.
HDC OpenSurfaceDC(Window& w, bool whole_window, const RECT& clip) {
    Window& top = TopLevelOf(w);
    SizeFrame(top);
    const RECT area = whole_window ? FrameWindowRect(w) : FrameClientRect(w);
    HDC dc = gdi::CreateSurfaceDC(&top.surface.frame, Origin(area), clip);
    if (dc) OpenDCs()[dc] = {top.hwnd, clip};
    return dc;
}

void CloseSurfaceDC(HDC dc) {
    auto it = OpenDCs().find(dc);
    if (it == OpenDCs().end()) return;
    // The top-level window may have been destroyed while the DC was open. Then only the record and
    // the DC go.
    if (Window* top = Find(it->second.top)) top->surface.dirty = Union(top->surface.dirty, it->second.clip);
    OpenDCs().erase(it);
    DeleteDC(dc);
}

// A function returning a reference to a static pointer, so AfterFirstPresent can set it and
// Present can take it.
void (*&AfterFirstPresentHook())() {
    static void (*hook)() = nullptr;
    return hook;
}

void Present(Window& top) {
    Surface& s = top.surface;
    // The dirty box is cleared even without a backend surface, so drawing done before a surface
    // exists is never presented on its own.
    if (Empty(s.dirty)) return;
    const RECT d = s.dirty;
    s.dirty = {};
    if (!s.id) return;
    display::Current().present(s.id, {d.left, d.top, d.right, d.bottom});
    // std::exchange clears the hook before calling it, so it runs once even if it presents again,
    // and it may install a new hook.
    if (void (*after)() = std::exchange(AfterFirstPresentHook(), nullptr)) after();
}

bool NeedsPaint(const Window& w) { return Visible(w) && (!Empty(w.update) || w.frame_pending); }

// Paints the pending updates of one top-level tree in painting order.
void PaintTree(HWND top_hwnd) {
    // A window procedure that never validates would keep its update; stop
    // after every window had a fair number of turns.
    std::size_t budget = 4 * LiveWindowCount() + 4;
    while (budget-- > 0) {
        // The window is looked up again each round because a WM_PAINT handler may destroy the
        // tree.
        Window* top = Find(top_hwnd);
        if (!top) return;
        HWND next = nullptr;
        // The scan restarts from the top each round because painting one window may invalidate
        // others that are earlier in paint order.
        for (Window* v : PaintOrder(*top))
            if (NeedsPaint(*v)) {
                next = v->hwnd;
                break;
            }
        if (!next) return;
        SendMessageA(next, WM_PAINT, 0, 0);
    }
}

}  // namespace

void Invalidate(Window& w, const RECT* client, bool erase, bool frame) {
    // Hidden windows collect no update at all.
    if (!Visible(w)) return;
    const RECT own = client ? Intersect(*client, ClientRect(w)) : ClientRect(w);
    if (Empty(own) && !frame) return;
    w.update = Union(w.update, own);
    w.erase = w.erase || erase;
    const RECT frame_client = FrameClientRect(w);
    // `area` is in framebuffer pixels, clipped to what of the window is visible.
    RECT area = Intersect(Offset(own, frame_client.left, frame_client.top), FrameVisibleRect(w));
    // Only bordered windows get a pending frame. Their whole visible window rectangle joins the
    // area.
    if (frame && BorderWidth(w.style)) {
        w.frame_pending = true;
        area = Union(area, FrameVisibleRect(w));
    }
    if (Empty(area)) return;
    bool after = false;
    // Every window painted after `w` anywhere in the top-level tree, not only its descendants, is
    // repainted where it overlaps. If the area is {10,10,50,50} and v's client sits at
    // {40,40,80,80}, v's update gains {0,0,10,10} with erase set.
    for (Window* v : PaintOrder(TopLevelOf(w))) {
        if (v == &w) {
            after = true;
            continue;
        }
        if (!after) continue;
        const RECT visible = Intersect(area, FrameVisibleRect(*v));
        if (Empty(visible)) continue;
        const RECT vc = FrameClientRect(*v);
        const RECT part = Intersect(visible, vc);
        if (!Empty(part)) {
            v->update = Union(v->update, Offset(part, -vc.left, -vc.top));
            v->erase = true;
        }
        // When the overlap reaches outside v's client area, it touches v's border, so the frame is
        // repainted too.
        if (BorderWidth(v->style) && !Contains(vc, visible)) v->frame_pending = true;
    }
}

void InvalidateShown(Window& w) { Invalidate(w, nullptr, true, true); }

void InvalidateExposed(Window& parent, const RECT& rect) {
    // `rect` is in the parent's client coordinates: the same space as its update.
    Invalidate(parent, &rect, true, false);
}

// Top-level trees are tried in Desktop order. A filter window accepts itself and its descendants.
HWND NextWindowToPaint(HWND filter) {
    for (Window* top : Desktop().children)
        for (Window* v : PaintOrder(*top)) {
            if (!NeedsPaint(*v)) continue;
            if (filter && v->hwnd != filter && !IsChild(filter, v->hwnd)) continue;
            return v->hwnd;
        }
    return nullptr;
}

void PresentAll() {
    for (Window* top : Desktop().children) Present(*top);
}

void AfterFirstPresent(void (*fn)()) { AfterFirstPresentHook() = fn; }

// Handles are collected first so the map is not erased from while being iterated. Unlike
// CloseSurfaceDC, nothing is marked dirty.
void ReleaseSurfaceDCs(Window& top) {
    std::vector<HDC> doomed;
    for (const auto& [dc, open] : OpenDCs())
        if (open.top == top.hwnd) doomed.push_back(dc);
    for (HDC dc : doomed) {
        OpenDCs().erase(dc);
        DeleteDC(dc);
    }
}

// The default painting of DefWindowProcA.
LRESULT DefaultPaintMessage(HWND hwnd, UINT msg, WPARAM wParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint clears the update and EndPaint closes the DC, so the window is validated
        // without drawing.
        if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCPAINT: {
        if (!BorderWidth(w->style)) return 0;
        HDC dc = GetWindowDC(hwnd);
        const RECT outer = ScreenRect(*w);
        // GetWindowDC's origin is the window's outer corner, so the frame is drawn from (0,0) at
        // the window's full size.
        const RECT r{0, 0, outer.right - outer.left, outer.bottom - outer.top};
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(hwnd, dc);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
        HBRUSH brush = ResolveBrush(w->cls->info.hbrBackground);
        if (!brush && msg == WM_ICONERASEBKGND) brush = GetSysColorBrush(COLOR_DESKTOP);
        if (!brush) return 0;
        const RECT client = ClientRect(*w);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        // A result of 1 means erased. BeginPaint sets fErase only when the answer is 0.
        return 1;
    }
    default: return 0;
    }
}

}  // namespace user

using user::Find;
using user::FindOrFail;
using user::Window;

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    // With no window, every top-level window is invalidated whole, frame included, and lpRect is
    // not used.
    if (!hWnd) {
        for (Window* top : user::Desktop().children) user::Invalidate(*top, nullptr, bErase, true);
        return TRUE;
    }
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    user::Invalidate(*w, lpRect, bErase, false);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpRect) {
        w->update = {};
        w->erase = false;
    } else {
        // Subtract only removes strips that span a whole edge. The erase flag is dropped only once
        // nothing is left.
        w->update = user::Subtract(w->update, *lpRect);
        if (user::Empty(w->update)) w->erase = false;
    }
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) try {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    const HWND top = user::TopLevelOf(*w).hwnd;
    // The whole top-level tree is painted, not just hWnd, and then its surface is presented.
    user::PaintTree(top);
    if (Window* t = Find(top)) user::Present(*t);
    return TRUE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags) try {
    // Handles are gathered first and looked up again in the loop, because UpdateWindow on one
    // target may destroy another.
    std::vector<HWND> targets;
    if (hWnd) {
        if (!FindOrFail(hWnd)) return FALSE;
        targets.push_back(hWnd);
    } else {
        for (Window* top : user::Desktop().children) targets.push_back(top->hwnd);
    }
    // Flags apply in a fixed order: invalidate, validate, then clear erase and frame, then paint
    // now.
    for (HWND h : targets) {
        Window* w = Find(h);
        if (!w) continue;
        if (flags & RDW_INVALIDATE)
            user::Invalidate(*w, lprcUpdate, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0);
        if (flags & RDW_VALIDATE) ValidateRect(h, lprcUpdate);
        if (flags & RDW_NOERASE) w->erase = false;
        if (flags & RDW_NOFRAME) w->frame_pending = false;
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(h);
    }
    return TRUE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    const RECT update = user::Intersect(w->update, user::ClientRect(*w));
    if (lpRect) *lpRect = update;
    if (user::Empty(update)) return FALSE;
    // The erase happens through a DC clipped to the update in framebuffer pixels, and
    // WM_ERASEBKGND is answered at once.
    if (bErase && w->erase) {
        w->erase = false;
        const RECT fc = user::FrameClientRect(*w);
        const RECT clip = user::Intersect(user::Offset(update, fc.left, fc.top), user::FrameVisibleRect(*w));
        HDC dc = user::OpenSurfaceDC(*w, false, clip);
        SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        user::CloseSurfaceDC(dc);
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) try {
    Window* w = FindOrFail(hWnd);
    if (!w || !lpPaint) return nullptr;
    // The frame is painted before the client area. The window is then looked up again because the
    // WM_NCPAINT handler may destroy it.
    if (w->frame_pending) {
        w->frame_pending = false;
        SendMessageA(hWnd, WM_NCPAINT, 1, 0);
        if (!(w = Find(hWnd))) return nullptr;
    }
    const RECT update = user::Intersect(w->update, user::ClientRect(*w));
    const bool erase = w->erase;
    // The update is cleared before any painting, so invalidations made while painting stay for the
    // next WM_PAINT.
    w->update = {};
    w->erase = false;
    const RECT fc = user::FrameClientRect(*w);
    const RECT clip = user::Intersect(user::Offset(update, fc.left, fc.top), user::FrameVisibleRect(*w));
    HDC dc = user::OpenSurfaceDC(*w, false, clip);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = dc;
    // rcPaint is the clip returned to client coordinates. It is empty when nothing of the update
    // is visible.
    lpPaint->rcPaint = user::Empty(clip) ? RECT{} : user::Offset(clip, -fc.left, -fc.top);
    lpPaint->fErase = FALSE;
    // fErase is TRUE when the erase handler returned 0, meaning the background is left to the
    // painter.
    if (erase && dc) lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HDC>(nullptr); }

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint) return FALSE;
    // Closing the DC adds its clip to the surface's dirty box.
    user::CloseSurfaceDC(lpPaint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) try {
    if (!hWnd) {
        // The screen: answers GetDeviceCaps; draws nowhere.
        static display::Image screen{1, 1, {0}};
        static const display::FrameMemory memory = screen.memory();
        HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 0, 0});
        if (dc) user::OpenDCs()[dc] = {nullptr, {}};
        return dc;
    }
    Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    // The clip is the client area as far as it is visible in the framebuffer.
    return user::OpenSurfaceDC(*w, false, user::Intersect(user::FrameClientRect(*w), user::FrameVisibleRect(*w)));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HDC>(nullptr); }

HDC WINAPI GetWindowDC(HWND hWnd) try {
    if (!hWnd) return GetDC(nullptr);
    Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    return user::OpenSurfaceDC(*w, true, user::FrameVisibleRect(*w));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HDC>(nullptr); }

int WINAPI ReleaseDC(HWND, HDC hDC) {
    // Only DCs made here are released. Any other handle gets 0.
    if (!user::OpenDCs().count(hDC)) return 0;
    user::CloseSurfaceDC(hDC);
    return 1;
}

}  // extern "C"
