// The objects behind GDI handles (bitmaps, brushes, fonts, DCs) and the
// registry that tells a live handle from a stale or foreign one. Internal to
// the gdi library.
#ifndef GDI_OBJECTS_H
#define GDI_OBJECTS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dib.h"
#include "pixel_store.h"
#include "windows.h"

namespace gdi {

enum class Kind { Bitmap, Brush, Font, DC };

class DeviceContext;

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const Kind kind;
    bool stock = false;           // never freed; DeleteObject refuses it
    int selections = 0;           // how many DCs have it selected
    bool delete_pending = false;  // DeleteObject came while selected
};

// 32-bit pixels 0xAARRGGBB: a SRCCOPY into a bitmap keeps the high byte of
// its source, every other operation (and any into a window) writes 0 there. Row y starts at top + y * stride;
// a bottom-up DIB section has a negative stride.
//
// A picture loaded from a module's resources is decoded only when its
// pixels are first needed: until then `undecoded` holds it and `top` is
// null. A plain copy out of it (blit.h) decodes the rows it copies
// straight into the destination and leaves it undecoded, so a picture that
// is only shown never takes memory of its own; anything else that reads
// or writes its pixels calls Decode() first.
struct Bitmap : Object {
    Bitmap(int w, int h, int bits);
    // A bitmap whose pixels live in caller-visible DIB-section memory.
    Bitmap(int w, int h, bool bottom_up);
    // A 32-bit bitmap that takes over `pixels` (w * h of them, top-down).
    Bitmap(int w, int h, PixelStore pixels);
    // A 32-bit bitmap of `picture`'s pixels, not decoded yet.
    explicit Bitmap(const IndexedDib& picture);

    // Makes the pixels present (decodes an undecoded picture); a no-op
    // for every other bitmap. False where there is no memory for them (the
    // picture stays undecoded).
    bool Decode() noexcept;

    std::uint32_t* row(int y) { return top + static_cast<std::ptrdiff_t>(y) * stride; }
    const std::uint32_t* row(int y) const { return top + static_cast<std::ptrdiff_t>(y) * stride; }

    int width;
    int height;
    int bits_per_pixel;  // what GetObjectA reports (1 for masks, else 32)
    bool dib_section = false;
    PixelStore store;
    std::uint32_t* top;
    std::ptrdiff_t stride;
    DeviceContext* selected_in = nullptr;
    std::optional<IndexedDib> undecoded;
};

struct Brush : Object {
    Brush(bool hollow, COLORREF c) : Object(Kind::Brush), null(hollow), color(c) {}
    bool null;
    COLORREF color;
};

struct FontObject : Object {
    explicit FontObject(const LOGFONTA& l) : Object(Kind::Font), lf(l) {}
    LOGFONTA lf;
};

// Registers a newly created object; the registry owns it from then on.
// Returns the object as its handle.
template <class T>
T* Register(std::unique_ptr<T> object);
void RegisterObject(std::unique_ptr<Object> object);

// The live object behind `handle`, or nullptr for anything else.
Object* Lookup(const void* handle);
Bitmap* LookupBitmap(const void* handle);
Brush* LookupBrush(const void* handle);
FontObject* LookupFont(const void* handle);
DeviceContext* LookupDC(const void* handle);

// Frees a registered, non-stock object now.
void Destroy(Object* object);
// Called when a DC lets go of a selected object: frees it if DeleteObject
// came meanwhile.
void Release(Object* object);

template <class T>
T* Register(std::unique_ptr<T> object) {
    T* raw = object.get();
    RegisterObject(std::move(object));
    return raw;
}

// Pixel helpers: COLORREF is 0x00BBGGRR, pixels are 0x00RRGGBB.
inline std::uint32_t PixelOf(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
inline COLORREF ColorOf(std::uint32_t p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }
// The pixel `colour` laid over the pixel `dst` with coverage `cover`
// (0..255), channel by channel; the high byte of the result is 0.
inline std::uint32_t Blend(std::uint32_t colour, std::uint32_t dst, unsigned cover) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const std::uint32_t s = (colour >> shift) & 0xFFu, d = (dst >> shift) & 0xFFu;
        out |= ((s * cover + d * (255 - cover) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace gdi

#endif
