// The launcher's pictures as 0x00RRGGBB pixels, decoded from their BMP
// files by the layer's own decoder (gdi's DIB decoder, as the launcher
// decodes them from its resources: every depth and compression the layer
// reads), for the end-to-end tests that compare them with the screen. (The
// namespace is the one the decoder had when the start-up benchmark kept
// it.)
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

// Decodes a BMP file (a 14-byte file header, then a packed DIB, as the
// resource compiler stores it); an empty picture where the layer decodes
// nothing.
Picture DecodeBmp(const unsigned char* data, std::size_t size);

// The BMP file at `path` decoded; an empty picture where it cannot be read
// or decoded.
Picture LoadPicture(const std::string& path);

}  // namespace bench

#endif
