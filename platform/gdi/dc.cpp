// Device contexts: creation and deletion, selection, the SaveDC stack,
// attributes, clipping and GetDeviceCaps; surface DCs for the user layer.
#include "dc.h"

#include <cassert>

#include "api_guard.h"
#include "gdi_surface.h"

namespace gdi {

// Falls back to 96 when no display is installed.
int ScreenDpi() { return display::Installed() ? display::Current().screen().dpi : 96; }

// Created and registered once, on the first call, as a 1x1 stock bitmap. Being stock, it is never
// marked as selected into a DC, so any number of DCs can hold it.
Bitmap* DefaultBitmap() {
    static Bitmap* bitmap = [] {
        auto b = std::make_unique<Bitmap>(1, 1, 1);
        b->stock = true;
        return Register(std::move(b));
    }();
    return bitmap;
}

// A memory DC starts with the default brush, font and bitmap, each given one selection count by
// Hold.
DeviceContext::DeviceContext() : Object(Kind::DC) {
    state.brush = DefaultBrush();
    state.font = DefaultFont();
    state.bitmap = DefaultBitmap();
    Hold(state);
}

// A surface DC draws into `target` and leaves its bitmap slot null, which Hold and Drop skip.
DeviceContext::DeviceContext(const display::FrameMemory* target, POINT origin, RECT clip)
    : Object(Kind::DC), target_(target), origin_(origin), surface_clip_(clip) {
    assert(target != nullptr);
    state.brush = DefaultBrush();
    state.font = DefaultFont();
    Hold(state);
}

// Every saved state holds its own counts, so each one is dropped along with the current state.
DeviceContext::~DeviceContext() {
    while (!saved_.empty()) {
        Drop(saved_.back());
        saved_.pop_back();
    }
    Drop(state);
}

// Adds one selection count to each object held and marks a non-stock bitmap as belonging to this
// DC; Select uses that mark to refuse a second DC.
void DeviceContext::Hold(const DcState& s) {
    for (Object* o : {static_cast<Object*>(s.brush), static_cast<Object*>(s.font), static_cast<Object*>(s.bitmap)}) {
        if (o != nullptr) ++o->selections;
    }
    if (s.bitmap != nullptr && !s.bitmap->stock) s.bitmap->selected_in = this;
}

void DeviceContext::Drop(const DcState& s) {
    for (Object* o : {static_cast<Object*>(s.brush), static_cast<Object*>(s.font), static_cast<Object*>(s.bitmap)}) {
        if (o == nullptr) continue;
        // Clears the mark before Release, which may destroy the bitmap when this was its last
        // selection.
        if (o->kind == Kind::Bitmap && o->selections == 1) static_cast<Bitmap*>(o)->selected_in = nullptr;
        Release(o);
    }
}

void DeviceContext::SetSurfaceArea(POINT origin, RECT clip) {
    origin_ = origin;
    surface_clip_ = clip;
    // The saved states, clip and viewport belong to the old area, so they are discarded rather
    // than carried over to the new origin.
    while (!saved_.empty()) {
        Drop(saved_.back());
        saved_.pop_back();
    }
    state.has_clip = false;
    state.viewport = {0, 0};
}

Canvas DeviceContext::canvas() const {
    // A picture that cannot be decoded (no memory) is drawn into nowhere.
    if (target_ == nullptr && !state.bitmap->Decode()) return {};
    return source();
}

Canvas DeviceContext::source() const {
    Canvas c;
    RECT bounds;
    if (target_ != nullptr) {
        c.top = target_->pixels;
        c.stride = target_->stride;
        c.surface = true;
        c.width = target_->width;
        c.height = target_->height;
        // A surface is bounded by both the frame and the area the DC was given.
        bounds = Intersect({0, 0, c.width, c.height}, surface_clip_);
        // Logical coordinates plus dx and dy give device pixels: the surface origin plus the
        // viewport.
        c.dx = origin_.x + state.viewport.x;
        c.dy = origin_.y + state.viewport.y;
    } else {
        Bitmap* b = state.bitmap;
        // A bitmap that is not decoded yet is exposed as a picture, so readers can decode it row
        // by row.
        if (b->undecoded) c.picture = b;
        c.top = b->top;
        c.stride = b->stride;
        c.width = b->width;
        c.height = b->height;
        bounds = {0, 0, c.width, c.height};
        c.dx = state.viewport.x;
        c.dy = state.viewport.y;
    }
    // The DC's own clip, kept in device coordinates, narrows the bounds.
    c.clip = state.has_clip ? Intersect(bounds, state.clip) : bounds;
    return c;
}

Object* DeviceContext::Select(Object* o) {
    Object* previous = nullptr;
    switch (o->kind) {
    case Kind::Brush:
        previous = state.brush;
        state.brush = static_cast<Brush*>(o);
        break;
    case Kind::Font:
        previous = state.font;
        state.font = static_cast<FontObject*>(o);
        break;
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        // Bitmaps can be selected only into memory DCs, and only into one DC at a time.
        if (!memory() || (b->selected_in != nullptr && b->selected_in != this)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        previous = state.bitmap;
        state.bitmap = b;
        if (!b->stock) b->selected_in = this;
        // A bitmap selected anew shows all of itself.
        state.has_clip = false;
        break;
    }
    case Kind::DC: assert(false && "a DC is not selectable"); return nullptr;
    }
    if (previous == nullptr) return nullptr;  // every slot always holds an object
    // The new object gains a count before the previous one loses its count, so reselecting the
    // same object never drops it to zero.
    ++o->selections;
    // If this was the previous bitmap's last selection, it becomes free for another DC.
    if (previous->kind == Kind::Bitmap && previous->selections == 1)
        static_cast<Bitmap*>(previous)->selected_in = nullptr;
    // The previous object goes back to the caller, who may still delete it.
    Object* handle = previous;
    Release(previous);
    return handle;
}

int DeviceContext::Save() {
    // The saved copy takes its own counts, so restoring or destroying the DC releases them exactly
    // once. The return value is the new depth, counted from 1.
    saved_.push_back(state);
    Hold(state);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
    const int depth = static_cast<int>(saved_.size());
    // Negative levels count back from the top of the stack: at depth 3, -1 means 3 and -2 means 2.
    if (level < 0) level = depth + 1 + level;
    if (level < 1 || level > depth) return false;
    // Restoring level 2 of 3 drops entry 3 and the current state, and then entry 2 becomes
    // current, leaving depth 1.
    while (static_cast<int>(saved_.size()) > level) {
        Drop(saved_.back());
        saved_.pop_back();
    }
    Drop(state);
    state = saved_.back();
    saved_.pop_back();
    // The saved entry's hold passes to the current state; re-mark the bitmap.
    if (state.bitmap != nullptr && !state.bitmap->stock) state.bitmap->selected_in = this;
    return true;
}

HDC CreateSurfaceDC(const display::FrameMemory* target, POINT origin, RECT clip) {
    auto dc = std::make_unique<DeviceContext>(target, origin, clip);
    return reinterpret_cast<HDC>(Register(std::move(dc)));
}

// Memory DCs are refused, since they have no surface area.
bool SetSurfaceArea(HDC dc, POINT origin, RECT clip) {
    DeviceContext* d = LookupDC(dc);
    if (d == nullptr || d->memory()) return false;
    d->SetSurfaceArea(origin, clip);
    return true;
}

}  // namespace gdi

namespace {

gdi::DeviceContext* DcOrFail(HDC hdc) {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    if (dc == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

}  // namespace

extern "C" {

// The given DC is only checked; the new memory DC does not depend on it.
HDC WINAPI CreateCompatibleDC(HDC hdc) try {
    if (hdc != nullptr && gdi::LookupDC(hdc) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HDC>(gdi::Register(std::make_unique<gdi::DeviceContext>()));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HDC>(nullptr); }

BOOL WINAPI DeleteDC(HDC hdc) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return FALSE;
    gdi::Destroy(dc);
    return TRUE;
}

// Returns 0 for a bad handle; otherwise it returns the new save level.
int WINAPI SaveDC(HDC hdc) try {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    return dc == nullptr ? 0 : dc->Save();
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<int>(0); }

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    return dc != nullptr && dc->Restore(nSavedDC) ? TRUE : FALSE;
}

// Fixed values describe a 32-bit raster display; the screen size is 0 without a display.
int WINAPI GetDeviceCaps(HDC hdc, int index) {
    if (DcOrFail(hdc) == nullptr) return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return gdi::ScreenDpi();
    case HORZRES: return display::Installed() ? display::Current().screen().width : 0;
    case VERTRES: return display::Installed() ? display::Current().screen().height : 0;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case NUMCOLORS: return -1;
    default: return 0;
    }
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return 0;
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int old = dc->state.bk_mode;
    dc->state.bk_mode = mode;
    return old;
}

int WINAPI GetBkMode(HDC hdc) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    return dc == nullptr ? 0 : dc->state.bk_mode;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return CLR_INVALID;
    const COLORREF old = dc->state.bk_color;
    // Colours are stored with their top byte cleared, so the getters return 24-bit values.
    dc->state.bk_color = color & 0xFFFFFFu;
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    return dc == nullptr ? CLR_INVALID : dc->state.bk_color;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return CLR_INVALID;
    const COLORREF old = dc->state.text_color;
    dc->state.text_color = color & 0xFFFFFFu;
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    return dc == nullptr ? CLR_INVALID : dc->state.text_color;
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return 0xFFFFFFFFu;  // GDI_ERROR
    const UINT old = dc->state.text_align;
    dc->state.text_align = align;
    return old;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    // An out-of-range mode fails with no error code set.
    if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int old = dc->state.stretch_mode;
    dc->state.stretch_mode = mode;
    return old;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return FALSE;
    if (lppt != nullptr) *lppt = dc->state.viewport;
    dc->state.viewport = {x, y};
    return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppt) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr || lppt == nullptr) return FALSE;
    *lppt = dc->state.viewport;
    return TRUE;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return nullptr;
    switch (type) {
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: return nullptr;
    }
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return ERROR;
    // The rectangle is moved to device coordinates and intersected with the current clip, which
    // already includes any earlier clip, so clips only ever narrow.
    const gdi::Canvas c = dc->canvas();
    const RECT r{left + c.dx, top + c.dy, right + c.dx, bottom + c.dy};
    dc->state.clip = gdi::Intersect(c.clip, r);
    dc->state.has_clip = true;
    return gdi::Empty(dc->state.clip) ? NULLREGION : SIMPLEREGION;
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr || lprect == nullptr) return ERROR;
    const gdi::Canvas c = dc->canvas();
    *lprect = {c.clip.left - c.dx, c.clip.top - c.dy, c.clip.right - c.dx, c.clip.bottom - c.dy};
    // An empty clip is reported as an all-zero rectangle.
    if (gdi::Empty(c.clip)) {
        *lprect = {0, 0, 0, 0};
        return NULLREGION;
    }
    return SIMPLEREGION;
}

}  // extern "C"
