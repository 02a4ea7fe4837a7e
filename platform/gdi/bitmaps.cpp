// Bitmap creation: LoadBitmapA from the module's RT_BITMAP resources,
// CreateBitmap, CreateCompatibleBitmap, CreateDIBSection, and GetDIBits.
#include <cstring>

#include "api_guard.h"
#include "dc.h"
#include "dib.h"
#include "module_table.h"

namespace {

HBITMAP Handle(gdi::Bitmap* b) { return reinterpret_cast<HBITMAP>(b); }

}  // namespace

extern "C" {

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) try {
    HRSRC info = FindResourceA(hInstance, lpBitmapName, RT_BITMAP);
    if (info == nullptr) return nullptr;  // FindResourceA has set the error
    HGLOBAL data = LoadResource(hInstance, info);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(data));
    const DWORD size = SizeofResource(hInstance, info);
    if (bytes == nullptr) return nullptr;
    // A picture of the executable, whose resources last as long as the
    // process, is decoded when it is first drawn, straight into where it is
    // drawn (gdi_objects.h); other formats, and the pictures of modules that
    // may go before their bitmaps, are decoded now.
    const bool lasting = hInstance == nullptr || hInstance == kernel::executable_module();
    if (lasting) {
        // The executable's resources are read from the disc a page at a
        // time as they are touched (module_table.cpp): the picture's bytes
        // are asked for now, all in one read, for the draw that follows.
        WIN32_MEMORY_RANGE_ENTRY range{const_cast<std::uint8_t*>(bytes), size};
        PrefetchVirtualMemory(GetCurrentProcess(), 1, &range, 0);
    }
    if (auto picture = lasting ? gdi::IndexedDib::Of(bytes, size) : std::nullopt) {
        return Handle(gdi::Register(std::make_unique<gdi::Bitmap>(*picture)));
    }
    auto image = gdi::DecodePackedDib(bytes, size);
    if (!image) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    auto bitmap = std::make_unique<gdi::Bitmap>(image->width, image->height, std::move(image->pixels));
    return Handle(gdi::Register(std::move(bitmap)));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HBITMAP>(nullptr); }

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) try {
    if (nWidth < 0 || nHeight < 0 || nWidth > 16384 || nHeight > 16384 || nPlanes != 1 ||
        (nBitCount != 1 && nBitCount != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (nWidth == 0 || nHeight == 0) return Handle(gdi::DefaultBitmap());
    auto bitmap = std::make_unique<gdi::Bitmap>(nWidth, nHeight, static_cast<int>(nBitCount));
    if (lpBits != nullptr) {
        const auto* bits = static_cast<const std::uint8_t*>(lpBits);
        // Device-dependent rows are padded to 16 bits.
        const std::size_t stride = ((static_cast<std::size_t>(nWidth) * nBitCount + 15) / 16) * 2;
        for (int y = 0; y < nHeight; ++y) {
            const std::uint8_t* row = bits + stride * static_cast<std::size_t>(y);
            std::uint32_t* out = bitmap->row(y);
            if (nBitCount == 32) {
                std::memcpy(out, row, static_cast<std::size_t>(nWidth) * 4);
            } else {
                for (int x = 0; x < nWidth; ++x) out[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1u) ? 0xFFFFFFu : 0u;
            }
        }
    }
    return Handle(gdi::Register(std::move(bitmap)));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HBITMAP>(nullptr); }

// Every bitmap of the layer is 32 bits deep, so a compatible bitmap is one
// of 32 bits whatever the DC holds.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    if (gdi::LookupDC(hdc) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return CreateBitmap(cx, cy, 1, 32, nullptr);
}

HBITMAP WINAPI CreateDIBSection(HDC /*hdc*/, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD /*offset*/) try {
    if (ppvBits != nullptr) *ppvBits = nullptr;
    if (pbmi == nullptr || usage != DIB_RGB_COLORS || hSection != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biWidth > 16384 || h.biHeight == 0 ||
        height > 16384 || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_unique<gdi::Bitmap>(h.biWidth, height, h.biHeight > 0);
    if (ppvBits != nullptr) *ppvBits = bitmap->store.data();
    return Handle(gdi::Register(std::move(bitmap)));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HBITMAP>(nullptr); }

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
    gdi::Bitmap* b = gdi::LookupBitmap(hbm);
    if (gdi::LookupDC(hdc) == nullptr || b == nullptr || lpbmi == nullptr || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (lpvBits == nullptr) {
        h.biWidth = b->width;
        h.biHeight = b->height;
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(b->width) * 4 * static_cast<DWORD>(b->height);
        return b->height;
    }
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth != b->width) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!b->Decode()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const bool top_down = h.biHeight < 0;
    if (start >= static_cast<UINT>(b->height)) return 0;
    const UINT lines = cLines < static_cast<UINT>(b->height) - start ? cLines : static_cast<UINT>(b->height) - start;
    auto* out = static_cast<std::uint32_t*>(lpvBits);
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i);
        const int y = top_down ? scan : b->height - 1 - scan;
        std::memcpy(out + static_cast<std::size_t>(i) * b->width, b->row(y), static_cast<std::size_t>(b->width) * 4);
    }
    return static_cast<int>(lines);
}

}  // extern "C"
