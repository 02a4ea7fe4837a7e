// Decodes the 8-bit BMP pictures the end-to-end tests compare with the screen.
#include "startup_picture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bench {
namespace {

std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

Picture DecodeBmp8(const unsigned char* data, std::size_t size) {
    Picture out;
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return out;
    const std::uint32_t bits_offset = Le32(data + 10);
    const unsigned char* info = data + 14;
    const auto width = static_cast<std::int32_t>(Le32(info + 4));
    const auto height = static_cast<std::int32_t>(Le32(info + 8));
    if (Le16(info + 14) != 8 || Le32(info + 16) != 0 || width <= 0 || height == 0) return out;
    const std::uint32_t colours = Le32(info + 32) ? Le32(info + 32) : 256;
    const unsigned char* palette = info + Le32(info);
    const int rows = std::abs(height);
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    if (bits_offset + stride * rows > size || palette + colours * 4 > data + bits_offset) return out;
    out.width = width;
    out.height = rows;
    out.pixels.resize(static_cast<std::size_t>(width) * rows);
    for (int y = 0; y < rows; ++y) {
        // Positive heights store the bottom row first.
        const unsigned char* row = data + bits_offset + stride * (height > 0 ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const unsigned char* c = palette + 4 * (row[x] < colours ? row[x] : 0);
            out.pixels[static_cast<std::size_t>(y) * width + x] = (c[2] << 16) | (c[1] << 8) | c[0];
        }
    }
    return out;
}

Picture LoadPicture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    return DecodeBmp8(bytes.data(), bytes.size());
}

}  // namespace bench
