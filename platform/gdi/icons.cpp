// Icons and cursors: LoadIconA/LoadCursorA from the module's group
// resources (shared handles) and the system's own, CreateIconIndirect,
// GetIconInfo, DestroyIcon/DestroyCursor, DrawIcon/DrawIconEx, and the
// images the display backend shows.
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "api_guard.h"
#include "blit.h"
#include "dib.h"
#include "gdi_surface.h"
#include "icons.h"
#include "module_table.h"

namespace gdi {
namespace {

// Icons and cursors live apart from the GDI registry, so a GDI handle is never found here. Each
// handle is its IconObject's address, and the map is never destroyed.
std::unordered_map<const void*, std::unique_ptr<IconObject>>& Icons() {
    static auto* icons = new std::unordered_map<const void*, std::unique_ptr<IconObject>>();
    return *icons;
}

IconObject* LookupIcon(const void* handle) {
    if (handle == nullptr) return nullptr;
    auto it = Icons().find(handle);
    return it == Icons().end() ? nullptr : it->second.get();
}

// The registry owns the icon from here on; the returned handle is its address.
HICON Add(std::unique_ptr<IconObject> icon) {
    IconObject* raw = icon.get();
    Icons().emplace(raw, std::move(icon));
    return reinterpret_cast<HICON>(raw);
}

// A resource name as a key: the ordinal, or the name in upper case.
std::string NameKey(LPCSTR name) {
    // An ordinal becomes "#" and its number, for example MAKEINTRESOURCE(5) gives "#5". A string
    // name is upper-cased, so "MyIcon" and "MYICON" share one handle.
    if (IS_INTRESOURCE(name)) {
        std::string key = "#";
        key += std::to_string(reinterpret_cast<std::uintptr_t>(name));
        return key;
    }
    std::string s(name);
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Orders by module, then by icon or cursor, then by name. An icon and a cursor with the same name
// in one module therefore get separate handles.
struct SharedKey {
    HINSTANCE module;
    bool is_icon;
    std::string name;
    bool operator<(const SharedKey& o) const {
        return std::tie(module, is_icon, name) < std::tie(o.module, o.is_icon, o.name);
    }
};

void ForgetModule(HMODULE module);

// The shared icons and cursors by module and name.
std::map<SharedKey, HICON>& Shared() {
    // The lambda runs once, on first use. ForgetModule is therefore registered with the kernel
    // only after some shared icon or cursor has been looked up.
    static auto* shared = [] {
        kernel::on_module_gone(ForgetModule);
        return new std::map<SharedKey, HICON>();
    }();
    return *shared;
}

// A module's icons and cursors go with it: its handle may name another
// module later.
void ForgetModule(HMODULE module) {
    auto& shared = Shared();
    for (auto it = shared.begin(); it != shared.end();) {
        if (it->first.module == module) {
            // Erasing from Icons destroys the IconObject, so that module's handles become unknown
            // to LookupIcon. The loop continues from erase's return value, so the iterator stays
            // valid.
            Icons().erase(it->second);
            it = shared.erase(it);
        } else {
            ++it;
        }
    }
}

struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

Bytes ResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
    HRSRC info = FindResourceA(module, name, type);
    // Any failure gives empty Bytes; the caller tells failure by a null `data`.
    if (info == nullptr) return {};
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, info)));
    if (data == nullptr) return {};
    return {data, SizeofResource(module, info)};
}

// Reads a little-endian 16-bit value byte by byte, so it needs no alignment and works on any host
// byte order.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The image id a group names for the entry that best fits the system icon
// size: the size nearest 32 (larger before smaller), then the most colours.
// Icon entries give width and height in bytes (0 = 256); cursor entries in
// words, the height doubled for colour image and mask. 0 when the group
// is malformed or empty.
WORD BestEntry(Bytes group, bool is_icon) {
    // The header is 6 bytes, with the type at offset 2 (1 for icons, 2 for cursors) and the count
    // at 4. Each 14-byte entry has the bit count at 6 and the image id at 12.
    constexpr std::size_t kHeader = 6, kEntry = 14;
    if (group.size < kHeader || U16(group.data + 2) != (is_icon ? 1 : 2)) return 0;
    const std::size_t count = U16(group.data + 4);
    // Checks that all entries fit before any is read. For example, a count of 3 needs 6 + 42 = 48
    // bytes.
    if (group.size < kHeader + count * kEntry) return 0;
    WORD best = 0;
    int best_distance = 0, best_bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = group.data + kHeader + i * kEntry;
        int width = is_icon ? (e[0] == 0 ? 256 : e[0]) : U16(e);
        const int bits = U16(e + 6);
        const WORD id = U16(e + 12);
        // Larger images scale down better than smaller ones scale up.
        const int distance = width >= kIconSize ? (width - kIconSize) * 2 : (kIconSize - width) * 2 + 1;
        // `best == 0` takes the first entry. At equal distance and equal bits, the earlier entry
        // is kept.
        if (best == 0 || distance < best_distance || (distance == best_distance && bits > best_bits)) {
            best = id;
            best_distance = distance;
            best_bits = bits;
        }
    }
    return best;
}

HICON LoadFromResources(HINSTANCE module, LPCSTR name, bool is_icon) {
    const SharedKey key{module, is_icon, NameKey(name)};
    // Only successful loads are cached, so a failing name is looked up again on every call.
    if (auto it = Shared().find(key); it != Shared().end()) return it->second;

    Bytes group = ResourceBytes(module, name, is_icon ? RT_GROUP_ICON : RT_GROUP_CURSOR);
    if (group.data == nullptr) return nullptr;  // FindResourceA has set the error
    const WORD id = BestEntry(group, is_icon);
    if (id == 0) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    // The chosen id names the actual RT_ICON or RT_CURSOR image.
    Bytes image = ResourceBytes(module, MAKEINTRESOURCEA(id), is_icon ? RT_ICON : RT_CURSOR);
    if (image.data == nullptr) return nullptr;
    auto icon = std::make_unique<IconObject>();
    icon->is_icon = is_icon;
    icon->shared = true;
    std::size_t skip = 0;
    if (!is_icon) {
        // A cursor image starts with its hotspot.
        if (image.size < 4) {
            SetLastError(ERROR_BAD_FORMAT);
            return nullptr;
        }
        // The hotspot is two little-endian words, x then y; the DIB follows them.
        icon->image.hot_x = U16(image.data);
        icon->image.hot_y = U16(image.data + 2);
        skip = 4;
    }
    auto decoded = DecodeIconDib(image.data + skip, image.size - skip);
    if (!decoded) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    icon->image.image.width = decoded->width;
    icon->image.image.height = decoded->height;
    icon->image.image.pixels.assign(decoded->pixels.begin(), decoded->pixels.end());
    if (is_icon) {
        // An icon takes its centre as hotspot; a 32x32 image gives (16,16).
        icon->image.hot_x = decoded->width / 2;
        icon->image.hot_y = decoded->height / 2;
    }
    // The icon is added and cached only after every step succeeded. On an early return the
    // unique_ptr frees it, so a failed load leaves nothing behind.
    HICON handle = Add(std::move(icon));
    Shared().emplace(key, handle);
    return handle;
}

// System images are keyed by kind and ordinal and cached for the life of the program. They are
// tied to no module and marked shared, so DestroyIcon keeps them.
HICON SystemImage(std::uintptr_t id, bool is_icon) {
    static std::map<std::pair<bool, std::uintptr_t>, HICON> cache;
    if (auto it = cache.find({is_icon, id}); it != cache.end()) return it->second;
    auto icon = std::make_unique<IconObject>();
    icon->is_icon = is_icon;
    icon->shared = true;
    const auto is = [id](LPCSTR name) { return id == reinterpret_cast<std::uintptr_t>(name); };
    if (is_icon && is(IDI_EXCLAMATION)) {
        icon->image = WarningIconImage();
    } else if (is_icon && is(IDI_APPLICATION)) {
        icon->image = ApplicationIconImage();
    } else if (!is_icon && is(IDC_ARROW)) {
        // The arrow carries no pixels, only its system kind. GetIconImage refuses it, and
        // GetSystemCursorKind reports it.
        icon->system = display::SystemCursor::Arrow;
    } else if (!is_icon && is(IDC_HAND)) {
        icon->image = HandCursorImage();
    } else {
        // Unknown ordinals fail and are not cached.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HICON handle = Add(std::move(icon));
    cache.emplace(std::make_pair(is_icon, id), handle);
    return handle;
}

HICON Load(HINSTANCE module, LPCSTR name, bool is_icon) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A null module selects the system images, which have only ordinals; a string name with no
    // module fails.
    if (module == nullptr) {
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return SystemImage(reinterpret_cast<std::uintptr_t>(name), is_icon);
    }
    return LoadFromResources(module, name, is_icon);
}

BOOL DestroyShared(HICON handle) {
    IconObject* icon = LookupIcon(handle);
    if (icon == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A shared handle reports success but is kept, because every later load of the same name
    // returns that same handle. Any other handle is erased here, which frees its IconObject.
    if (!icon->shared) Icons().erase(handle);
    return TRUE;
}

// Straight-alpha "over": the icon pixel `s` onto the frame pixel `d`.
std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    // The high byte is straight alpha. Example: a=128 for red 255 over black gives (255*128 +
    // 127)/255 = 128.
    const std::uint32_t a = s >> 24;
    if (a == 255) return s & 0xFFFFFFu;
    if (a == 0) return d;
    return Blend(s, d, a);
}

}  // namespace

bool GetIconImage(HICON icon, display::CursorImage* out) {
    IconObject* o = LookupIcon(icon);
    // The system arrow has no pixels here: the backend draws it from the theme.
    if (o == nullptr || o->system) return false;
    *out = o->image;
    return true;
}

bool GetSystemCursorKind(HCURSOR cursor, display::SystemCursor* out) {
    IconObject* o = LookupIcon(cursor);
    if (o == nullptr || !o->system) return false;
    *out = *o->system;
    return true;
}

std::size_t LiveIconCount() {
    std::size_t n = 0;
    // Only unshared icons are counted, so shared loads and system images never add to the count.
    for (const auto& [key, icon] : Icons()) n += icon->shared ? 0 : 1;
    return n;
}

}  // namespace gdi

extern "C" {

// Allocation failures in the maps, strings and images become the OutOfMemory result instead of an
// exception crossing the API.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) try {
    return gdi::Load(hInstance, lpIconName, true);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HICON>(nullptr); }

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) try {
    return gdi::Load(hInstance, lpCursorName, false);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HCURSOR>(nullptr); }

BOOL WINAPI DestroyIcon(HICON hIcon) { return gdi::DestroyShared(hIcon); }
BOOL WINAPI DestroyCursor(HCURSOR hCursor) { return gdi::DestroyShared(hCursor); }

HICON WINAPI CreateIconIndirect(PICONINFO piconinfo) try {
    gdi::Bitmap* mask = piconinfo != nullptr ? gdi::LookupBitmap(piconinfo->hbmMask) : nullptr;
    gdi::Bitmap* colour = piconinfo != nullptr ? gdi::LookupBitmap(piconinfo->hbmColor) : nullptr;
    // The mask is required. A colour handle that is given but is not a bitmap also fails.
    if (mask == nullptr || (piconinfo->hbmColor != nullptr && colour == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Both bitmaps are decoded first, because row() reads through `top`, which is null while a
    // picture is undecoded.
    if (!mask->Decode() || (colour != nullptr && !colour->Decode())) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Without a colour bitmap the mask holds the AND mask above the XOR image.
    const int width = mask->width;
    // Example: a monochrome mask 64 high gives a 32-row icon; row y + 32 is that pixel's XOR row.
    const int height = colour != nullptr ? colour->height : mask->height / 2;
    if (height <= 0 || (colour != nullptr && (colour->width != width || mask->height < height))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // If any colour pixel has a non-zero high byte, the colour's own alpha is used and the mask is
    // ignored. Otherwise the mask decides transparency.
    bool alpha = false;
    if (colour != nullptr && colour->bits_per_pixel == 32) {
        for (int y = 0; y < height && !alpha; ++y)
            for (int x = 0; x < width && !alpha; ++x) alpha = (colour->row(y)[x] >> 24) != 0;
    }
    auto icon = std::make_unique<gdi::IconObject>();
    icon->is_icon = piconinfo->fIcon != FALSE;
    display::Image& img = icon->image.image;
    img = display::Image::Filled(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A non-black mask pixel means the AND bit is set, so the pixel is transparent.
            const bool transparent = (mask->row(y)[x] & 0xFFFFFFu) != 0;
            std::uint32_t p;
            if (alpha) {
                p = colour->row(y)[x];
            } else if (colour != nullptr) {
                // Opaque colour pixels get alpha 255.
                p = transparent ? 0u : (colour->row(y)[x] | 0xFF000000u);
            } else {
                const bool white = (mask->row(y + height)[x] & 0xFFFFFFu) != 0;
                // AND 0 with XOR white gives opaque white, and AND 0 with XOR black gives opaque
                // black. With AND set the pixel is transparent whatever its XOR value.
                p = transparent ? 0u : (white ? 0xFFFFFFFFu : 0xFF000000u);
            }
            img.at(x, y) = p;
        }
    }
    // Icons take their centre as hotspot; cursors take the hotspot the caller gave.
    icon->image.hot_x = icon->is_icon ? width / 2 : static_cast<int>(piconinfo->xHotspot);
    icon->image.hot_y = icon->is_icon ? height / 2 : static_cast<int>(piconinfo->yHotspot);
    return gdi::Add(std::move(icon));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HICON>(nullptr); }

BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
    gdi::IconObject* icon = gdi::LookupIcon(hIcon);
    if (icon == nullptr || icon->system || piconinfo == nullptr) {
        // The system arrow has no image, so it fails with ERROR_INVALID_PARAMETER rather than as a
        // bad handle.
        SetLastError(icon == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const display::Image& img = icon->image.image;
    // The two new bitmaps belong to the caller, who frees them with DeleteObject.
    HBITMAP colour = CreateBitmap(img.width, img.height, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(img.width, img.height, 1, 1, nullptr);
    gdi::Bitmap* c = gdi::LookupBitmap(colour);
    gdi::Bitmap* m = gdi::LookupBitmap(mask);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t p = img.at(x, y);
            c->row(y)[x] = p;
            // Zero alpha becomes a white, transparent mask pixel. Any other alpha, even a partial
            // one, counts as opaque black.
            m->row(y)[x] = (p >> 24) == 0 ? 0xFFFFFFu : 0u;
        }
    }
    piconinfo->fIcon = icon->is_icon ? TRUE : FALSE;
    piconinfo->xHotspot = static_cast<DWORD>(icon->image.hot_x);
    piconinfo->yHotspot = static_cast<DWORD>(icon->image.hot_y);
    piconinfo->hbmColor = colour;
    piconinfo->hbmMask = mask;
    return TRUE;
}

BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags) try {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    gdi::IconObject* icon = gdi::LookupIcon(hIcon);
    // Animation steps are not supported, and at least one of the DI_IMAGE and DI_MASK bits must be
    // set.
    if (dc == nullptr || icon == nullptr || istepIfAniCur != 0 || (diFlags & DI_NORMAL) == 0) {
        SetLastError(dc == nullptr || icon == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // No error is set for the system arrow.
    if (icon->system) return FALSE;  // drawn by the desktop, not by the program
    const display::Image& img = icon->image.image;
    // A zero size means the default icon size under DI_DEFAULTSIZE, otherwise the image's own
    // size.
    if (cxWidth == 0) cxWidth = (diFlags & DI_DEFAULTSIZE) ? gdi::kIconSize : img.width;
    if (cyWidth == 0) cyWidth = (diFlags & DI_DEFAULTSIZE) ? gdi::kIconSize : img.height;
    if (cxWidth < 0 || cyWidth < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (hbrFlickerFreeDraw != nullptr) {
        const RECT r{xLeft, yTop, xLeft + cxWidth, yTop + cyWidth};
        // The background is filled in logical coordinates through the same DC before the icon is
        // drawn.
        FillRect(hdc, &r, hbrFlickerFreeDraw);
    }
    const gdi::Canvas c = dc->canvas();
    // The canvas offsets turn logical coordinates into target pixels, and only the part inside the
    // clip is drawn.
    const int left = xLeft + c.dx, top = yTop + c.dy;
    const RECT area = gdi::Intersect({left, top, left + cxWidth, top + cyWidth}, c.clip);
    for (int y = area.top; y < area.bottom; ++y) {
        // Nearest-neighbour scaling with a 64-bit product. Example: an image 32 high drawn 64 high
        // maps y - top = 63 to row 31.
        const int sy = static_cast<int>((static_cast<std::int64_t>(y - top) * img.height) / cyWidth);
        std::uint32_t* out = c.row(y);
        for (int x = area.left; x < area.right; ++x) {
            const int sx = static_cast<int>((static_cast<std::int64_t>(x - left) * img.width) / cxWidth);
            const std::uint32_t p = img.at(sx, sy);
            // DI_NORMAL is both bits and blends the pixel. DI_IMAGE alone copies the colour
            // without its alpha. The mask alone blackens opaque pixels and leaves transparent ones
            // as they were.
            switch (diFlags & DI_NORMAL) {
            case DI_NORMAL: out[x] = gdi::Over(p, out[x]); break;
            case DI_IMAGE: out[x] = p & 0xFFFFFFu; break;
            default: out[x] = (p >> 24) == 0 ? out[x] : 0u; break;  // the AND mask alone
            }
        }
    }
    return TRUE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    // Draws at the default icon size, with no background brush.
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

}  // extern "C"
