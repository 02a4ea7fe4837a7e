// Fuzzes DIB decoding at every bit depth, uncompressed and run-length
// compressed (BI_RLE8, BI_RLE4): the input is a packed DIB (as a
// bitmap resource stores it), decoded whole, as an icon image, and split
// into header and bits at the point the first byte names (StretchDIBits'
// form), each result's pixels read to the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "dib.h"

namespace {

std::uint32_t Touch(const std::optional<gdi::DecodedImage>& image) {
    if (!image) return 0;
    std::uint32_t sum = 0;
    for (std::uint32_t p : image->pixels) sum += p;
    // The pixel count is what the size says, or a read would have run over.
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) __builtin_trap();
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t split = data[0];
    const std::uint8_t* dib = data + 1;
    const std::size_t n = size - 1;
    std::uint32_t sum = Touch(gdi::DecodePackedDib(dib, n));
    sum += Touch(gdi::DecodeIconDib(dib, n));
    // Header and colour table apart from the bits, each in its own block
    // so that a read past either is seen.
    const std::size_t info_size = std::min(n, 40 + split * 4);
    auto* info = new std::uint8_t[info_size];
    auto* bits = new std::uint8_t[n - info_size];
    std::copy(dib, dib + info_size, info);
    std::copy(dib + info_size, dib + n, bits);
    sum += Touch(gdi::DecodeDib(info, info_size, bits, n - info_size));
    delete[] info;
    delete[] bits;
    volatile std::uint32_t keep = sum;
    (void)keep;
    return 0;
}
