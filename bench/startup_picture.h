// The launcher's plain picture as 0x00RRGGBB pixels, decoded from its
// 8-bit BMP file, for the end-to-end tests that compare it with the screen.
#ifndef BENCH_STARTUP_PICTURE_H
#define BENCH_STARTUP_PICTURE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // rows top-down
};

// Decodes an uncompressed 8-bit BMP (file header, BITMAPINFOHEADER,
// palette, rows); an empty picture for anything else.
Picture DecodeBmp8(const unsigned char* data, std::size_t size);

}  // namespace bench

#endif
