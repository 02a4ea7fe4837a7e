// Decodes the BMP pictures the end-to-end tests compare with the screen,
// through the layer's DIB decoder.
#include "startup_picture.h"

#include <fstream>
#include <iterator>

#include "dib.h"

namespace bench {

// Rejects data shorter than the 14-byte file header or not starting with "BM". It then passes the
// packed DIB after that header to gdi::DecodePackedDib. Any failure returns a default Picture: 0
// by 0 with no pixels.
Picture DecodeBmp(const unsigned char* data, std::size_t size) {
    constexpr std::size_t kFileHeader = 14;
    Picture out;
    if (size < kFileHeader || data[0] != 'B' || data[1] != 'M') return out;
    const std::optional<gdi::DecodedImage> image = gdi::DecodePackedDib(data + kFileHeader, size - kFileHeader);
    if (!image) return out;
    out.width = image->width;
    out.height = image->height;
    out.pixels.resize(static_cast<std::size_t>(image->width) * image->height);
    // Clearing the top byte keeps only the 0x00RRGGBB colour, whatever the decoder left in bits 24
    // to 31.
    for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = image->pixels[i] & 0xFFFFFFu;
    return out;
}

Picture LoadPicture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so DecodeBmp sees size 0 and returns the empty
    // picture.
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    return DecodeBmp(bytes.data(), bytes.size());
}

}  // namespace bench
