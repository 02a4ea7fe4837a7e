// Decoding of device-independent bitmaps: packed DIBs as bitmap resources
// store them (header, colour table, bits) and the colour+mask images of
// icon and cursor resources. Every read is bounds-checked against the
// given size; a short or malformed DIB decodes to nothing.
#ifndef GDI_DIB_H
#define GDI_DIB_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pixel_store.h"

namespace gdi {

// Pixels top-down, 0xAARRGGBB. The high byte is the DIB's own fourth byte
// for 32-bit images and 0 for all others.
struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelStore pixels;
};

// A packed DIB: BITMAPINFOHEADER (or V4/V5), colour table, bits. 1, 4 and
// 8 bits with a colour table, 24 and 32 bits BI_RGB, 32 bits BI_BITFIELDS;
// bottom-up or top-down. 8 and 4 bits also run-length compressed (BI_RLE8,
// BI_RLE4; bottom-up only), whose data is biSizeImage bytes where that is
// given and fits; pixels the data skips are black.
std::optional<DecodedImage> DecodePackedDib(const std::uint8_t* data, std::size_t size);

// The same for a header and colour table at `info` and the bits at `bits`,
// apart (StretchDIBits); `bits_size` bytes are readable at `bits`.
std::optional<DecodedImage> DecodeDib(const std::uint8_t* info, std::size_t info_size, const std::uint8_t* bits,
                                      std::size_t bits_size);

// An icon or cursor image: a bottom-up DIB of twice its height, the colour
// image followed by a 1-bit AND mask. The result is straight-alpha ARGB:
// 32-bit images with any alpha keep their alpha, all others are opaque
// where the mask bit is 0 and transparent where it is 1. Icon images are
// never compressed.
std::optional<DecodedImage> DecodeIconDib(const std::uint8_t* data, std::size_t size);

}  // namespace gdi

#endif
