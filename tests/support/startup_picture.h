// The launcher's pictures as 0x00RRGGBB pixels, decoded from their 8-bit
// BMP files by a decoder of the tests' own (not the layer's), for the
// end-to-end tests that compare them with the screen. (The namespace is
// the one the decoder had when the start-up benchmark kept it.)
#ifndef TESTS_SUPPORT_STARTUP_PICTURE_H
#define TESTS_SUPPORT_STARTUP_PICTURE_H

#include <cstddef>
#include <cstdint>
#include <string>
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

// The BMP file at `path` decoded; an empty picture where it cannot be read
// or is not such a BMP.
Picture LoadPicture(const std::string& path);

}  // namespace bench

#endif
