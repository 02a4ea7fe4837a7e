// The picture rules of picture_rules.h, the decoding itself left to the
// layer's own DIB decoder so that "decodable" means what the launcher does.
#include "picture_rules.h"

#include <cstdlib>

#include "dib.h"
#include "wingdi.h"

namespace picture_check {
namespace {

constexpr std::size_t kFileHeader = 14;

// Assembles a little-endian value byte by byte, whatever the host's byte order; the caller must
// make sure four bytes are in range.
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Returns nullptr for any value it cannot name, so Compression can print the number instead.
const char* CompressionName(std::uint32_t c) {
    switch (c) {
    case BI_RGB: return "uncompressed";
    case BI_RLE8: return "BI_RLE8";
    case BI_RLE4: return "BI_RLE4";
    case BI_BITFIELDS: return "BI_BITFIELDS";
    case 4: return "BI_JPEG";
    case 5: return "BI_PNG";
    default: return nullptr;
    }
}

// For example, 7 gives "compression 7", and BI_RLE8 gives its name.
std::string Compression(std::uint32_t c) {
    const char* name = CompressionName(c);
    return name != nullptr ? name : "compression " + std::to_string(c);
}

}  // namespace

std::optional<std::string> CheckPicture(const std::uint8_t* data, std::size_t size, Rules rules) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') return "is not a BMP file (it does not start with \"BM\")";
    // Requires 54 bytes, the file header plus a 40-byte BITMAPINFOHEADER, so every field read
    // below (up to info + 36) lies inside the data.
    if (size < kFileHeader + 40) return "is cut short: " + std::to_string(size) + " bytes hold no bitmap header";
    const std::uint8_t* info = data + kFileHeader;
    const std::uint32_t header_size = Read32(info);
    // Header sizes under 40 are rejected, as is any size running past the file. The bound is
    // written as size - kFileHeader, which cannot underflow after the check above.
    if (header_size < 40 || header_size > size - kFileHeader) {
        return "has a bitmap header of " + std::to_string(header_size) +
               " bytes; the layer reads BITMAPINFOHEADER (40 bytes) and its V4 and V5 forms";
    }
    // Height is signed because a negative height marks a top-down picture. Widening to long long
    // before std::abs keeps INT32_MIN from overflowing.
    const std::int32_t width = static_cast<std::int32_t>(Read32(info + 4));
    const std::int32_t height = static_cast<std::int32_t>(Read32(info + 8));
    const int bpp = Read16(info + 14);
    const std::uint32_t compression = Read32(info + 16);
    const std::uint32_t colours_used = Read32(info + 32);

    if (rules == Rules::kWindowPicture) {
        // A window picture of 480 by -360, stored top-down, passes this check.
        if (width != kWindowWidth || std::abs(static_cast<long long>(height)) != kWindowHeight) {
            return "is " + std::to_string(width) + " by " + std::to_string(std::abs(static_cast<long long>(height))) +
                   " pixels; the window's pictures are " + std::to_string(kWindowWidth) + " by " +
                   std::to_string(kWindowHeight);
        }
        if (bpp != 8) {
            return "has " + std::to_string(bpp) + " bits a pixel; the window's pictures have 8, with a colour table";
        }
        if (compression != BI_RGB && compression != BI_RLE8) {
            return "is " + Compression(compression) + "; the window's pictures are uncompressed or BI_RLE8";
        }
    }

    // The resource keeps what follows the file header, so the pixels must
    // follow the colour table: the layer finds them there, not at the file
    // header's offset.
    if (bpp <= 8 && (compression == BI_RGB || compression == BI_RLE8 || compression == BI_RLE4)) {
        // A colours-used count of 0 means a full table of 2^bpp entries. For 8 bpp with a 40-byte
        // header: 256 entries, table_end = 14 + 40 + 1024 = 1078.
        const std::uint64_t entries = colours_used != 0 ? colours_used : (std::uint64_t{1} << bpp);
        const std::uint64_t table_end = kFileHeader + header_size + entries * 4;
        const std::uint32_t offset = Read32(data + 10);
        // The offset is only compared when the table fits the depth. An oversized count skips this
        // check and is left to the decoder below.
        if (entries <= (std::uint64_t{1} << bpp) && offset != table_end) {
            return "has its pixels at byte " + std::to_string(offset) + ", not right after its colour table (byte " +
                   std::to_string(table_end) + "): the picture would show shifted";
        }
    }

    // The decoder has the last word on decodability; the message repeats the raw header fields to
    // help find the bad one.
    if (!gdi::DecodePackedDib(info, size - kFileHeader)) {
        return "cannot be decoded by the layer (" + std::to_string(width) + " by " + std::to_string(height) + ", " +
               std::to_string(bpp) + " bits, " + Compression(compression) +
               "): a header field, the colour table or the pixels are out of bounds";
    }
    // No message means every rule for `rules` holds.
    return std::nullopt;
}

}  // namespace picture_check
