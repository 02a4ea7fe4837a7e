// The handle registry and the generic object calls: DeleteObject,
// GetObjectA, GetObjectType, SelectObject, and the live counts.
#include "gdi_objects.h"

#include <cassert>
#include <cstring>
#include <new>
#include <unordered_map>

#include "dc.h"
#include "gdi_surface.h"

namespace gdi {
namespace {

// The registry is created once and never destroyed, so it can still be used by destructors and by
// calls made late in program exit. Its keys are the objects' own addresses, so a handle's value is
// its object pointer.
std::unordered_map<const void*, std::unique_ptr<Object>>& Registry() {
    static auto* registry = new std::unordered_map<const void*, std::unique_ptr<Object>>();
    return *registry;
}

// Gives the object only when it is registered and has the asked kind. A live handle of another
// kind, such as a brush passed as a bitmap, gives nullptr just as a stale handle does. The cast
// holds because each subclass fixes `kind` in its constructor.
template <class T>
T* LookupAs(const void* handle, Kind kind) {
    Object* o = Lookup(handle);
    return o != nullptr && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

}  // namespace

// The w * h product is taken in size_t, so large sizes do not overflow int. `bits` is only
// recorded for GetObjectA: the store holds one 32-bit value per pixel whatever it says.
Bitmap::Bitmap(int w, int h, int bits)
    : Object(Kind::Bitmap),
      width(w),
      height(h),
      bits_per_pixel(bits),
      store(static_cast<std::size_t>(w) * h, 0u),
      top(store.data()),
      stride(w) {}

Bitmap::Bitmap(int w, int h, PixelStore pixels)
    : Object(Kind::Bitmap),
      width(w),
      height(h),
      bits_per_pixel(32),
      store(std::move(pixels)),
      top(store.data()),
      stride(w) {}

// Example: w=4, h=3 bottom-up gives top at index 8 and stride -4. Then row(0) is index 8 and
// row(2) is index 0, so memory holds the bottom row first.
Bitmap::Bitmap(int w, int h, bool bottom_up)
    : Object(Kind::Bitmap),
      width(w),
      height(h),
      bits_per_pixel(32),
      dib_section(true),
      store(static_cast<std::size_t>(w) * h, 0u),
      top(bottom_up ? store.data() + static_cast<std::size_t>(w) * (h - 1) : store.data()),
      stride(bottom_up ? -static_cast<std::ptrdiff_t>(w) : w) {}

// The store stays empty and `top` null until Decode runs. The stride is already the width, so
// row() works once `top` is set.
Bitmap::Bitmap(const IndexedDib& picture)
    : Object(Kind::Bitmap),
      width(picture.width()),
      height(picture.height()),
      bits_per_pixel(32),
      top(nullptr),
      stride(picture.width()),
      undecoded(picture) {}

// Returns true at once for a bitmap that never was an undecoded picture, or that is already
// decoded, so callers can call it before every pixel access.
bool Bitmap::Decode() noexcept {
    if (!undecoded) return true;
    // Every pixel is written below: the store is not zero-filled first.
    try {
        // On failure `undecoded` is kept and `top` stays null, so a later call can retry.
        store.resize(static_cast<std::size_t>(width) * height);
    } catch (const std::bad_alloc&) { return false; }
    for (int y = 0; y < height; ++y)
        undecoded->DecodeRow(y, 0, width, store.data() + static_cast<std::size_t>(y) * width);
    // `top` is set only once every row is filled. Resetting `undecoded` last marks the bitmap as
    // decoded.
    top = store.data();
    undecoded.reset();
    return true;
}

void RegisterObject(std::unique_ptr<Object> object) {
    // The key is read before the move, because `object` is empty afterwards.
    const void* key = object.get();
    Registry().emplace(key, std::move(object));
}

Object* Lookup(const void* handle) {
    // A freed or never-created handle is not found, so it gives nullptr rather than a dangling
    // pointer.
    if (handle == nullptr) return nullptr;
    auto it = Registry().find(handle);
    return it == Registry().end() ? nullptr : it->second.get();
}

Bitmap* LookupBitmap(const void* handle) { return LookupAs<Bitmap>(handle, Kind::Bitmap); }
Brush* LookupBrush(const void* handle) { return LookupAs<Brush>(handle, Kind::Brush); }
FontObject* LookupFont(const void* handle) { return LookupAs<FontObject>(handle, Kind::Font); }
DeviceContext* LookupDC(const void* handle) { return LookupAs<DeviceContext>(handle, Kind::DC); }

void Destroy(Object* object) {
    assert(object != nullptr && !object->stock && object->selections == 0);
    // Take the object out first: its destructor may free further objects.
    auto node = Registry().extract(object);
    assert(!node.empty());
}

// Undoes one selection. After it returns, `object` may already be freed, so callers must not touch
// it again.
void Release(Object* object) {
    assert(object->selections > 0);
    --object->selections;
    if (object->selections == 0 && object->delete_pending) Destroy(object);
}

// Walks the whole registry. DCs are counted, since they are registered like the others; stock
// objects are not.
std::size_t LiveGdiObjectCount() {
    std::size_t n = 0;
    for (const auto& [key, object] : Registry()) {
        if (!object->stock) ++n;
    }
    return n;
}

}  // namespace gdi

using gdi::Kind;

extern "C" {

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    gdi::Object* o = gdi::Lookup(ho);
    // DCs are refused here: DeleteDC frees them.
    if (o == nullptr || o->kind == Kind::DC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A stock object fails without setting an error.
    if (o->stock) return FALSE;
    if (o->selections > 0) {
        // Windows keeps a selected object usable until its DC lets go of it.
        o->delete_pending = true;
        // Reports success now; Release frees the object when its last selection ends. A repeated
        // call only sets the flag again.
        return TRUE;
    }
    gdi::Destroy(o);
    return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
    gdi::Object* o = gdi::Lookup(h);
    if (o == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (o->kind) {
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    // Memory DCs and window DCs are told apart by the DC itself.
    case Kind::DC: return static_cast<gdi::DeviceContext*>(o)->memory() ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
    gdi::Object* o = gdi::Lookup(h);
    // A negative buffer size is treated as a bad handle.
    if (o == nullptr || c < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (o->kind) {
    case Kind::Bitmap: {
        auto* b = static_cast<gdi::Bitmap*>(o);
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b->width;
        bm.bmHeight = b->height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b->bits_per_pixel);
        // Example: a 1-bit bitmap 20 wide gives (35/16)*2 = 4 bytes per row, padded to 16-bit
        // words. A 32-bit bitmap gives 20*4 = 80.
        bm.bmWidthBytes = b->bits_per_pixel == 1 ? ((b->width + 15) / 16) * 2 : b->width * 4;
        // Only DIB sections expose their bits, at the lowest address. For a bottom-up section that
        // is row(height-1); with height 3 that is row(2), which is store.data().
        bm.bmBits = b->dib_section ? (b->stride < 0 ? b->row(b->height - 1) : b->top) : nullptr;
        // A null buffer asks for the size, whatever `c` says.
        if (pv == nullptr) return static_cast<int>(sizeof(BITMAP));
        // The copy is cut to `c` bytes, so a small buffer gets the leading fields only.
        const int n = c < static_cast<int>(sizeof(BITMAP)) ? c : static_cast<int>(sizeof(BITMAP));
        std::memcpy(pv, &bm, static_cast<std::size_t>(n));
        return n;
    }
    case Kind::Font: {
        auto* f = static_cast<gdi::FontObject*>(o);
        if (pv == nullptr) return static_cast<int>(sizeof(LOGFONTA));
        const int n = c < static_cast<int>(sizeof(LOGFONTA)) ? c : static_cast<int>(sizeof(LOGFONTA));
        std::memcpy(pv, &f->lf, static_cast<std::size_t>(n));
        return n;
    }
    // Brushes and DCs have no structure to report here, so they fall through to
    // ERROR_INVALID_PARAMETER.
    case Kind::Brush:
    case Kind::DC: break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    gdi::Object* o = gdi::Lookup(h);
    // A DC cannot be selected into a DC. Anything else is passed to the DC's Select, whose result
    // is returned unchanged.
    if (dc == nullptr || o == nullptr || o->kind == Kind::DC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return dc->Select(o);
}

}  // extern "C"
