// Bounds-checked DIB decoding for bitmap, icon and cursor resources.
#include "dib.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "wingdi.h"

namespace gdi {
namespace {

// Larger images are refused rather than allocated.
constexpr std::int64_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A channel mask of BI_BITFIELDS: where it sits and how wide it is.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::uint32_t Extract(std::uint32_t v) const {
        std::uint32_t c = (v & mask) >> shift;
        if (bits >= 8) return c >> (bits - 8);
        return bits == 0 ? 0 : (c * 255u) / ((1u << bits) - 1u);
    }
};

std::optional<Channel> ChannelOf(std::uint32_t mask) {
    if (mask == 0) return std::nullopt;
    Channel c;
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    c.bits = std::popcount(mask);
    if ((mask >> c.shift) != ((std::uint64_t{1} << c.bits) - 1)) return std::nullopt;  // not contiguous
    return c;
}

// What the header says, checked against the bytes that carry it.
struct Layout {
    int width = 0;
    int height = 0;  // rows, positive
    bool top_down = false;
    int bpp = 0;
    std::uint32_t compression = BI_RGB;  // BI_RGB, BI_BITFIELDS, BI_RLE8 or BI_RLE4
    std::uint32_t image_size = 0;        // biSizeImage: the run-length data's size, 0 if unknown
    bool bitfields = false;
    Channel red, green, blue;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::size_t stride = 0;              // bytes per row
};

// Parses the header and colour table at `info`; `header_rows_factor` is 2
// for icon images, whose header height covers colour and mask.
std::optional<Layout> ParseHeader(const std::uint8_t* info, std::size_t info_size, std::size_t* table_end,
                                  int header_rows_factor) {
    if (info == nullptr || info_size < sizeof(BITMAPINFOHEADER)) return std::nullopt;
    const std::uint32_t header_size = Read32(info);
    if (header_size < sizeof(BITMAPINFOHEADER) || header_size > info_size) return std::nullopt;
    const std::int32_t width = static_cast<std::int32_t>(Read32(info + 4));
    const std::int32_t raw_height = static_cast<std::int32_t>(Read32(info + 8));
    const std::uint16_t planes = Read16(info + 12);
    const std::uint16_t bpp = Read16(info + 14);
    const std::uint32_t compression = Read32(info + 16);
    const std::uint32_t image_size = Read32(info + 20);
    const std::uint32_t colours_used = Read32(info + 32);

    Layout l;
    if (width <= 0 || width > kMaxSide || raw_height == 0 || planes != 1) return std::nullopt;
    std::int64_t height = raw_height;
    if (height < 0) {
        if (header_rows_factor != 1) return std::nullopt;  // icon images are bottom-up
        height = -height;
        l.top_down = true;
    }
    if (height % header_rows_factor != 0) return std::nullopt;
    height /= header_rows_factor;
    if (height > kMaxSide || std::int64_t{width} * height > kMaxPixels) return std::nullopt;
    l.width = width;
    l.height = static_cast<int>(height);
    l.bpp = bpp;
    l.compression = compression;
    l.image_size = image_size;

    std::size_t offset = header_size;
    switch (bpp) {
    case 4:
    case 8:
        // Run-length compressed bitmaps are bottom-up only.
        if (compression == (bpp == 8 ? BI_RLE8 : BI_RLE4)) {
            if (l.top_down) return std::nullopt;
            break;
        }
        if (compression != BI_RGB) return std::nullopt;
        break;
    case 1:
    case 24:
        if (compression != BI_RGB) return std::nullopt;
        break;
    case 32:
        if (compression == BI_BITFIELDS) {
            const std::uint8_t* masks = info + 40;
            if (header_size == sizeof(BITMAPINFOHEADER)) {
                if (info_size < offset + 12) return std::nullopt;
                offset += 12;
            } else if (header_size < 52) {
                return std::nullopt;
            }
            auto r = ChannelOf(Read32(masks));
            auto g = ChannelOf(Read32(masks + 4));
            auto b = ChannelOf(Read32(masks + 8));
            if (!r || !g || !b) return std::nullopt;
            l.bitfields = true;
            l.red = *r;
            l.green = *g;
            l.blue = *b;
        } else if (compression != BI_RGB) {
            return std::nullopt;
        }
        break;
    default: return std::nullopt;
    }

    // Colour table: indexed images use it; others may carry an optional one.
    std::uint64_t entries = colours_used;
    if (bpp <= 8) {
        const std::uint32_t full = 1u << bpp;
        if (entries == 0) entries = full;
        if (entries > full) return std::nullopt;
    } else if (entries > 256) {
        return std::nullopt;
    }
    if (info_size < offset + entries * 4) return std::nullopt;
    if (bpp <= 8) {
        l.palette.resize(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* q = info + offset + i * 4;
            l.palette[i] = (std::uint32_t{q[2]} << 16) | (std::uint32_t{q[1]} << 8) | q[0];
        }
    }
    offset += entries * 4;
    *table_end = offset;
    l.stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    return l;
}

std::uint32_t PixelAt(const Layout& l, const std::uint8_t* row, int x) {
    auto indexed = [&](std::uint32_t i) { return i < l.palette.size() ? l.palette[i] : 0u; };
    switch (l.bpp) {
    case 1: return indexed((row[x >> 3] >> (7 - (x & 7))) & 1u);
    case 4: return indexed((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu);
    case 8: return indexed(row[x]);
    case 24: {
        const std::uint8_t* p = row + x * 3;
        return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    }
    default: {
        const std::uint32_t v = Read32(row + x * 4);
        if (!l.bitfields) return v;
        return (l.red.Extract(v) << 16) | (l.green.Extract(v) << 8) | l.blue.Extract(v);
    }
    }
}

// Decodes the colour rows; the caller has checked that they are readable.
DecodedImage DecodeRows(const Layout& l, const std::uint8_t* bits) {
    DecodedImage img;
    img.width = l.width;
    img.height = l.height;
    // Every pixel is written below: the store is not zero-filled first.
    img.pixels.resize(static_cast<std::size_t>(l.width) * l.height);
    // 8-bit rows, the pictures' format, go through a full table of 256
    // colours (indices past the palette give black), one lookup a pixel.
    std::array<std::uint32_t, 256> colours{};
    if (l.bpp == 8) std::copy_n(l.palette.begin(), std::min<std::size_t>(l.palette.size(), 256), colours.begin());
    const std::size_t width = static_cast<std::size_t>(l.width);
    for (int y = 0; y < l.height; ++y) {
        const int stored = l.top_down ? y : l.height - 1 - y;
        const std::uint8_t* row = bits + static_cast<std::size_t>(stored) * l.stride;
        std::uint32_t* out = img.pixels.data() + static_cast<std::size_t>(y) * width;
        if (l.bpp == 8) {
            for (std::size_t x = 0; x < width; ++x) out[x] = colours[row[x]];
        } else {
            for (int x = 0; x < l.width; ++x) out[x] = PixelAt(l, row, x);
        }
    }
    return img;
}

bool IsRunLength(const Layout& l) { return l.compression == BI_RLE8 || l.compression == BI_RLE4; }

// The run-length data's size: biSizeImage where it is given and fits in
// the bytes there are, else all of them.
std::size_t RunLengthSize(const Layout& l, std::size_t available) {
    return l.image_size != 0 && l.image_size < available ? l.image_size : available;
}

// Decodes BI_RLE8 or BI_RLE4 data of `size` bytes (bottom-up rows). A pair
// (n, v) with n > 0 draws n pixels of index v (for 4 bits the two indices
// of v in turn, high nibble first); (0, 0) ends the line, (0, 1) the
// bitmap, (0, 2, dx, dy) moves dx right and dy up; (0, n >= 3) is followed
// by n indices as they are (two a byte for 4 bits), padded to a 16-bit
// word. Pixels past a row's end are dropped; pixels the data skips (by
// an end of line, a delta or data that ends before its end of bitmap) keep
// the black of a fresh bitmap.
DecodedImage DecodeRunLength(const Layout& l, const std::uint8_t* data, std::size_t size) {
    DecodedImage img;
    img.width = l.width;
    img.height = l.height;
    const std::size_t width = static_cast<std::size_t>(l.width);
    const std::size_t height = static_cast<std::size_t>(l.height);
    img.pixels = PixelStore(width * height, 0u);
    std::array<std::uint32_t, 256> colours{};
    std::copy_n(l.palette.begin(), std::min<std::size_t>(l.palette.size(), 256), colours.begin());
    const bool four = l.compression == BI_RLE4;

    std::size_t x = 0;
    std::size_t row = 0;  // counted from the bottom
    auto put = [&](std::uint32_t index) {
        if (x < width) img.pixels[(height - 1 - row) * width + x] = colours[index];
        ++x;
    };
    std::size_t i = 0;
    while (size - i >= 2 && row < height) {
        const unsigned count = data[i];
        const unsigned value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 0xFu : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++row;
            break;
        case 1:  // end of bitmap
            return img;
        case 2:  // delta
            if (size - i < 2) return img;
            x += data[i];
            row += data[i + 1];
            i += 2;
            break;
        default: {  // absolute run
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::size_t here = std::min(bytes, size - i);
            for (unsigned k = 0; k < value && (four ? k / 2 : k) < here; ++k) {
                const std::uint8_t b = data[i + (four ? k / 2 : k)];
                put(four ? ((k & 1) ? b & 0xFu : b >> 4) : b);
            }
            if (here < bytes) return img;
            i += std::min(bytes + (bytes & 1), size - i);
            break;
        }
        }
    }
    return img;
}

}  // namespace

std::optional<DecodedImage> DecodeDib(const std::uint8_t* info, std::size_t info_size, const std::uint8_t* bits,
                                      std::size_t bits_size) {
    std::size_t table_end = 0;
    auto layout = ParseHeader(info, info_size, &table_end, 1);
    if (!layout || bits == nullptr) return std::nullopt;
    if (IsRunLength(*layout)) return DecodeRunLength(*layout, bits, RunLengthSize(*layout, bits_size));
    if (bits_size / layout->stride < static_cast<std::size_t>(layout->height)) return std::nullopt;
    return DecodeRows(*layout, bits);
}

std::optional<DecodedImage> DecodePackedDib(const std::uint8_t* data, std::size_t size) {
    std::size_t table_end = 0;
    auto layout = ParseHeader(data, size, &table_end, 1);
    if (!layout) return std::nullopt;
    if (IsRunLength(*layout)) {
        return DecodeRunLength(*layout, data + table_end, RunLengthSize(*layout, size - table_end));
    }
    if ((size - table_end) / layout->stride < static_cast<std::size_t>(layout->height)) return std::nullopt;
    return DecodeRows(*layout, data + table_end);
}

std::optional<IndexedDib> IndexedDib::Of(const std::uint8_t* data, std::size_t size) {
    std::size_t table_end = 0;
    auto layout = ParseHeader(data, size, &table_end, 1);
    if (!layout || layout->bpp != 8 || Read32(data + 16) != BI_RGB) return std::nullopt;
    if ((size - table_end) / layout->stride < static_cast<std::size_t>(layout->height)) return std::nullopt;
    IndexedDib dib;
    dib.width_ = layout->width;
    dib.height_ = layout->height;
    dib.top_down_ = layout->top_down;
    dib.stride_ = layout->stride;
    dib.bits_ = data + table_end;
    std::copy_n(layout->palette.begin(), std::min<std::size_t>(layout->palette.size(), 256), dib.colours_.begin());
    return dib;
}

std::optional<DecodedImage> DecodeIconDib(const std::uint8_t* data, std::size_t size) {
    std::size_t table_end = 0;
    auto layout = ParseHeader(data, size, &table_end, 2);
    if (!layout || layout->bitfields || IsRunLength(*layout)) return std::nullopt;
    const std::size_t rows = static_cast<std::size_t>(layout->height);
    const std::size_t colour_bytes = layout->stride * rows;
    const std::size_t mask_stride = ((static_cast<std::size_t>(layout->width) + 31) / 32) * 4;
    const std::size_t available = size - table_end;
    if (available / layout->stride < rows) return std::nullopt;
    // 32-bit images with an alpha channel may leave out the mask.
    const bool has_mask = (available - colour_bytes) / mask_stride >= rows;
    DecodedImage img = DecodeRows(*layout, data + table_end);

    bool any_alpha = false;
    if (layout->bpp == 32) {
        for (std::uint32_t p : img.pixels) any_alpha = any_alpha || (p >> 24) != 0;
    }
    if (any_alpha) return img;
    if (!has_mask) return std::nullopt;
    const std::uint8_t* mask = data + table_end + colour_bytes;
    for (int y = 0; y < img.height; ++y) {
        const std::uint8_t* row = mask + static_cast<std::size_t>(img.height - 1 - y) * mask_stride;
        std::uint32_t* out = img.pixels.data() + static_cast<std::size_t>(y) * img.width;
        for (int x = 0; x < img.width; ++x) {
            const bool transparent = (row[x >> 3] >> (7 - (x & 7))) & 1u;
            out[x] = transparent ? 0u : (out[x] | 0xFF000000u);
        }
    }
    return img;
}

}  // namespace gdi
