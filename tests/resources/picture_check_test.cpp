// The build's picture check (tools/picture_check): the plain picture of
// res/ and an image tool's run-length compressed copy of it pass and decode
// alike; each kind of broken picture is refused with the words that say
// what is wrong with it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "dib.h"
#include "picture_rules.h"
#include "wingdi.h"

namespace {

using picture_check::CheckPicture;
using picture_check::Rules;

// A file that cannot be opened is recorded as a failure with its path, and the function still
// returns an empty vector.
std::vector<std::uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the four bytes of v in host order into d at the given offset; the offset must leave four
// bytes in d.
void Set32(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) { std::memcpy(&d[at], &v, 4); }

// An uncompressed 480 x 360 BMP file with 256 colours, whatever res/ holds.
std::vector<std::uint8_t> WindowPicture() {
    // The layout is a 14-byte file header, a 40-byte info header, a 1024-byte table of 256
    // four-byte colours, then one byte per pixel. Rows of 480 bytes are already a multiple of 4,
    // so there is no row padding.
    std::vector<std::uint8_t> d(14 + 40 + 1024 + 480 * 360);
    d[0] = 'B';
    d[1] = 'M';
    Set32(d, 2, static_cast<std::uint32_t>(d.size()));
    // The pixels start right after the colour table, at byte 1078. Compression at 30 and the
    // colour count at 46 stay zero, meaning uncompressed with a full 256-entry table.
    Set32(d, 10, 14 + 40 + 1024);
    Set32(d, 14, 40);
    Set32(d, 18, 480);
    Set32(d, 22, 360);
    d[26] = 1;  // planes
    d[28] = 8;  // bits per pixel
    // A grey ramp, with each colour's blue, green and red all set to its index.
    for (int i = 0; i < 256; ++i) d[54 + 4 * i] = d[54 + 4 * i + 1] = d[54 + 4 * i + 2] = static_cast<std::uint8_t>(i);
    // i * 7 truncated to a byte fills the pixels with varied values, so a mistake in decoding
    // shows up in the comparison.
    for (std::size_t i = 14 + 40 + 1024; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(i * 7);
    return d;
}
void Set16(std::vector<std::uint8_t>& d, std::size_t at, std::uint16_t v) { std::memcpy(&d[at], &v, 2); }

TEST(PictureCheck, ThePlainPictureAndItsRunLengthCopyPassAndShowTheSamePixels) {
    const auto plain = ReadFile(PLAIN_PICTURE);
    const auto rle8 = ReadFile(RLE8_PICTURE);
    // Byte 30 is biCompression, 14 + 16 into the file.
    ASSERT_EQ(rle8[30], BI_RLE8) << "the image tool did not compress the copy";
    EXPECT_EQ(CheckPicture(plain.data(), plain.size(), Rules::kWindowPicture), std::nullopt);
    EXPECT_EQ(CheckPicture(rle8.data(), rle8.size(), Rules::kWindowPicture), std::nullopt);
    // DecodePackedDib takes the data after the 14-byte file header.
    auto a = gdi::DecodePackedDib(plain.data() + 14, plain.size() - 14);
    auto b = gdi::DecodePackedDib(rle8.data() + 14, rle8.size() - 14);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->pixels == b->pixels);
}

// The Rules a case is checked under, the change it makes to a valid picture, and text that must
// appear in the refusal.
struct Broken {
    const char* what;
    Rules rules;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* says;  // words the finding holds
};

TEST(PictureCheck, RefusesEachBrokenPictureSayingWhatIsWrong) {
    const Broken cases[] = {
        {"not a BMP file", Rules::kAnyPicture, [](auto& d) { d[0] = 'P'; }, "is not a BMP file"},
        {"cut short in its header", Rules::kAnyPicture, [](auto& d) { d.resize(30); }, "cut short"},
        {"an OS/2 header", Rules::kAnyPicture, [](auto& d) { Set32(d, 14, 12); }, "bitmap header of 12 bytes"},
        {"another size", Rules::kWindowPicture, [](auto& d) { Set32(d, 18, 640); }, "is 640 by 360 pixels"},
        {"another height, top-down", Rules::kWindowPicture,
         [](auto& d) { Set32(d, 22, static_cast<std::uint32_t>(-480)); }, "is 480 by 480 pixels"},
        {"4 bits", Rules::kWindowPicture, [](auto& d) { Set16(d, 28, 4); }, "has 4 bits a pixel"},
        {"PNG inside", Rules::kWindowPicture, [](auto& d) { Set32(d, 30, 5); }, "is BI_PNG"},
        {"pixels apart from the colour table", Rules::kAnyPicture, [](auto& d) { Set32(d, 10, 2000); },
         "at byte 2000, not right after its colour table (byte 1078)"},
        {"pixels cut short", Rules::kAnyPicture, [](auto& d) { d.resize(d.size() - 100); }, "cannot be decoded"},
        {"more colours than 8 bits have", Rules::kAnyPicture, [](auto& d) { Set32(d, 46, 300); }, "cannot be decoded"},
        {"run-length compressed top-down", Rules::kAnyPicture,
         [](auto& d) {
             // Compression 1 is BI_RLE8, combined here with a negative height.
             Set32(d, 30, 1);
             Set32(d, 22, static_cast<std::uint32_t>(-360));
         },
         "cannot be decoded"},
    };
    for (const Broken& c : cases) {
        auto picture = WindowPicture();
        // Each case starts from a picture shown to pass, so any finding comes from the damage
        // alone.
        ASSERT_EQ(CheckPicture(picture.data(), picture.size(), Rules::kWindowPicture), std::nullopt);
        c.damage(picture);
        const auto finding = CheckPicture(picture.data(), picture.size(), c.rules);
        ASSERT_TRUE(finding) << c.what;
        EXPECT_NE(finding->find(c.says), std::string::npos) << c.what << ": " << *finding;
    }
}

}  // namespace
