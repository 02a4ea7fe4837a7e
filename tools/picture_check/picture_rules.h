// The rules a picture compiled into the launcher must follow, checked on a
// BMP file's bytes as the build reads them: the resource compiler stores
// everything after the 14-byte file header, and the layer decodes that as
// a packed DIB (gdi/dib.h).
#ifndef TOOLS_PICTURE_RULES_H
#define TOOLS_PICTURE_RULES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace picture_check {

// The launcher window's pictures: 480 by 360 pixels, 8 bits a pixel with a
// colour table (uncompressed or BI_RLE8).
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 360;

enum class Rules {
    kAnyPicture,     // a BMP file the layer decodes, its pixels right behind its colour table
    kWindowPicture,  // that, and the window's size and depth
};

// What is wrong with the BMP file of `size` bytes at `data` under `rules`,
// in a few words that follow the file's name ("is 640 by 480 pixels; ..."),
// or nothing when it follows them.
std::optional<std::string> CheckPicture(const std::uint8_t* data, std::size_t size, Rules rules);

}  // namespace picture_check

#endif
