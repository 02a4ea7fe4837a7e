// Decoding of device-independent bitmaps: packed DIBs as bitmap resources
// store them (header, colour table, bits) and the colour+mask images of
// icon and cursor resources. Every read is bounds-checked against the
// given size; a short or malformed DIB decodes to nothing.
#ifndef GDI_DIB_H
#define GDI_DIB_H

#include <array>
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

// An 8-bit packed DIB without compression (the pictures' format), checked
// as DecodePackedDib checks it, whose rows are decoded later, a part at a
// time, straight into the caller's memory. It refers to the DIB's bytes,
// which must outlive it (a module's resources do).
class IndexedDib {
public:
    // Nothing for any other DIB, well-formed or not.
    static std::optional<IndexedDib> Of(const std::uint8_t* data, std::size_t size);

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels x0 .. x1 - 1 of row y (top-down, 0xAARRGGBB with a high byte
    // of 0) into out[0 .. x1 - x0 - 1]; the caller keeps 0 <= y < height()
    // and 0 <= x0 <= x1 <= width().
    void DecodeRow(int y, int x0, int x1, std::uint32_t* out) const {
        const std::uint8_t* in = bits_ + static_cast<std::size_t>(top_down_ ? y : height_ - 1 - y) * stride_ + x0;
        const std::uint32_t* colours = colours_.data();
        // Four lookups, then four stores: as far as the compiler knows `out`
        // may point into the table, so a plain loop would order every
        // lookup after the store before it (half the speed).
        int n = x1 - x0;
        for (; n >= 4; n -= 4, in += 4, out += 4) {
            const std::uint32_t a = colours[in[0]], b = colours[in[1]], c = colours[in[2]], d = colours[in[3]];
            out[0] = a;
            out[1] = b;
            out[2] = c;
            out[3] = d;
        }
        for (; n > 0; --n) *out++ = colours[*in++];
    }

private:
    IndexedDib() = default;

    int width_ = 0;
    int height_ = 0;
    bool top_down_ = false;
    std::size_t stride_ = 0;
    const std::uint8_t* bits_ = nullptr;
    // The colour table made full: indices past it give black.
    std::array<std::uint32_t, 256> colours_{};
};

// An icon or cursor image: a bottom-up DIB of twice its height, the colour
// image followed by a 1-bit AND mask. The result is straight-alpha ARGB:
// 32-bit images with any alpha keep their alpha, all others are opaque
// where the mask bit is 0 and transparent where it is 1. Icon images are
// never compressed.
std::optional<DecodedImage> DecodeIconDib(const std::uint8_t* data, std::size_t size);

}  // namespace gdi

#endif
