// Bitmaps: DIB decoding across depths and row orders, refusal of malformed
// DIBs, LoadBitmapA of the embedded launcher pictures (decoded when first
// drawn: every use gives the pixels an eager decode gives), and who owns
// which handle (object counts, stock objects, deletion while selected).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "allocation_failures.h"
#include "demo_artwork.h"
#include "dib.h"
#include "gdi_surface.h"
#include "resource.h"
#include "windows.h"

namespace {

// Builds DIBs byte by byte in the BITMAPINFOHEADER layout, feeds them to the decoders and checks
// every pixel against the same colour functions that built them. The launcher picture tests
// compare a bitmap from LoadBitmapA with one made by EagerlyDecodedPicture through DecodePackedDib
// and StretchDIBits. FrameAfter runs each drawing call against either bitmap in a clipped surface
// frame, so both are judged by the same frame pixels. An allocation plan makes the picture's
// decode fail, to show which calls need its pixels. The ownership tests count live GDI objects and
// check handle types around loads, deletions and selections.
constexpr int kW = 5;  // odd, so that rows carry padding at every depth
constexpr int kH = 3;

// Sixteen distinct colours in 0x00RRGGBB form: the palette of every indexed DIB built here,
// repeated to fill larger tables, and the source of ColourAt for the direct depths.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                             0xFF00FF, 0x808080, 0xFFFFFF, 0x123456, 0x654321, 0x0F0F0F,
                                             0xF0F0F0, 0xABCDEF, 0xFEDCBA, 0x010203};

// Appends v low byte first, the order of the DIB header's fields.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The value at displayed (x, y): a palette index for indexed depths.
std::uint32_t IndexAt(int x, int y, int bpp) { return static_cast<std::uint32_t>(x + 2 * y) % (bpp == 1 ? 2 : 16); }
// (x * 3 + y * 7) % 16 picks a palette colour; for example (2, 1) gives (6 + 7) % 16 = 13, which
// is 0xABCDEF.
std::uint32_t ColourAt(int x, int y) { return kPalette[static_cast<std::size_t>((x * 3 + y * 7) % 16)]; }

// A packed DIB of kW x kH, bottom-up when `height` > 0.
std::vector<std::uint8_t> MakeDib(int bpp, int height, bool bitfields = false) {
    std::vector<std::uint8_t> d;
    // Indexed depths carry a full table of 1 << bpp colours (2, 16 or 256), matching biClrUsed
    // left at zero; direct depths carry no table.
    const int colours = bpp <= 8 ? (1 << bpp) : 0;
    Put32(d, 40);
    Put32(d, kW);
    Put32(d, static_cast<std::uint32_t>(height));
    Put16(d, 1);
    Put16(d, static_cast<std::uint16_t>(bpp));
    // Compression sits at byte 16 of the header; the malformed cases below overwrite it there.
    Put32(d, bitfields ? BI_BITFIELDS : BI_RGB);
    // biSizeImage, both resolutions, biClrUsed and biClrImportant, all zero.
    for (int i = 0; i < 5; ++i) Put32(d, 0);
    if (bitfields) {  // a layout other than the default: blue high, red low
        // Red, green and blue masks in that order, so red is read from the low byte.
        Put32(d, 0x000000FF);
        Put32(d, 0x0000FF00);
        Put32(d, 0x00FF0000);
    }
    // i % 16 repeats the sixteen colours through a 256-entry table, so every index IndexAt gives,
    // always below 16, has the colour kPalette gives it.
    for (int i = 0; i < colours; ++i) Put32(d, kPalette[static_cast<std::size_t>(i % 16)]);
    // Rows are padded to a multiple of four bytes: at 8 bits (40 + 31) / 32 * 4 = 8 bytes hold 5
    // pixels; at 24 bits 16 bytes hold 15.
    const std::size_t stride = ((kW * bpp + 31) / 32) * 4;
    for (int r = 0; r < kH; ++r) {
        // Rows are written in memory order; in a bottom-up DIB the first stored row is displayed
        // row kH - 1.
        const int y = height > 0 ? kH - 1 - r : r;
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t c = ColourAt(x, y);
            switch (bpp) {
            // The leftmost pixel of each group of eight takes the byte's high bit.
            case 1: row[x / 8] |= static_cast<std::uint8_t>(IndexAt(x, y, 1) << (7 - x % 8)); break;
            // Even columns take the high nibble, odd columns the low one.
            case 4: row[x / 2] |= static_cast<std::uint8_t>(IndexAt(x, y, 4) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = static_cast<std::uint8_t>(IndexAt(x, y, 8)); break;
            case 24:
                // Bytes are stored blue, green, red: the reverse of the 0x00RRGGBB value.
                row[x * 3] = c & 0xFF;
                row[x * 3 + 1] = (c >> 8) & 0xFF;
                row[x * 3 + 2] = (c >> 16) & 0xFF;
                break;
            case 32: {
                // Under the masks above red and blue trade places in the stored word, so decoding
                // through those masks must give back c itself.
                const std::uint32_t v = bitfields ? ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF) : c;
                std::memcpy(&row[x * 4], &v, 4);
                break;
            }
            }
        }
        d.insert(d.end(), row.begin(), row.end());
    }
    return d;
}

struct DibCase {
    int bpp;
    int height;
    bool bitfields;
};

class DibDecoding : public ::testing::TestWithParam<DibCase> {};

// The decoded image is compared top-down whatever the header's row order; indexed depths expect
// the palette colour and direct depths the colour itself, both with no alpha bits.
TEST_P(DibDecoding, GivesEveryPixelTopDown) {
    const DibCase c = GetParam();
    const auto dib = MakeDib(c.bpp, c.height, c.bitfields);
    auto image = gdi::DecodePackedDib(dib.data(), dib.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kW);
    EXPECT_EQ(image->height, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t want = c.bpp <= 8 ? kPalette[IndexAt(x, y, c.bpp)] : ColourAt(x, y);
            EXPECT_EQ(image->pixels[static_cast<std::size_t>(y * kW + x)], want) << "x " << x << " y " << y;
        }
    }
}

// Each depth in both row orders, plus 32 bits with bit fields in bottom-up order.
INSTANTIATE_TEST_SUITE_P(Depths, DibDecoding,
                         ::testing::Values(DibCase{1, kH, false}, DibCase{1, -kH, false}, DibCase{4, kH, false},
                                           DibCase{4, -kH, false}, DibCase{8, kH, false}, DibCase{8, -kH, false},
                                           DibCase{24, kH, false}, DibCase{24, -kH, false}, DibCase{32, kH, false},
                                           DibCase{32, -kH, false}, DibCase{32, kH, true}));

struct Malformed {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
};

TEST(DibDecoding, RefusesMalformedInput) {
    // These return damage functions that overwrite one field at its header offset: 0 size, 4
    // width, 8 height, 12 planes, 14 depth, 16 compression, 32 colours used.
    auto set32 = [](std::size_t at, std::uint32_t v) {
        return [at, v](std::vector<std::uint8_t>& d) { std::memcpy(&d[at], &v, 4); };
    };
    auto set16 = [](std::size_t at, std::uint16_t v) {
        return [at, v](std::vector<std::uint8_t>& d) { std::memcpy(&d[at], &v, 2); };
    };
    // 'colour table cut short' keeps the header and 255 of the 256 colours; 'last row cut short'
    // drops a padding byte of the last row, so even a row's padding must be present.
    const Malformed cases[] = {
        {"empty", [](auto& d) { d.clear(); }},
        {"header cut short", [](auto& d) { d.resize(39); }},
        {"colour table cut short", [](auto& d) { d.resize(40 + 255 * 4); }},
        {"last row cut short", [](auto& d) { d.pop_back(); }},
        {"header size beyond the data", set32(0, 100000)},
        {"header size too small", set32(0, 12)},
        {"zero width", set32(4, 0)},
        {"negative width", set32(4, 0xFFFFFFFF)},
        {"zero height", set32(8, 0)},
        {"most negative height", set32(8, 0x80000000)},
        {"huge width", set32(4, 1u << 30)},
        {"two planes", set16(12, 2)},
        {"unknown depth", set16(14, 7)},
        {"16 bits", set16(14, 16)},
        {"4-bit run-length compression on 8 bits", set32(16, BI_RLE4)},
        {"run-length compression top-down",
         [set32](auto& d) {
             // Run-length compression alone is accepted; combined with a negative height it makes
             // a top-down run-length DIB, which must be refused.
             set32(16, BI_RLE8)(d);
             set32(8, static_cast<std::uint32_t>(-kH))(d);
         }},
        {"more colours than the depth has", set32(32, 257)},
    };
    for (const Malformed& m : cases) {
        // A fresh undamaged DIB for each case, so each case fails for its own damage alone.
        auto dib = MakeDib(8, kH);
        m.damage(dib);
        EXPECT_FALSE(gdi::DecodePackedDib(dib.data(), dib.size())) << m.what;
    }
}

// A run-length compressed kW x kH DIB of the given data, with kPalette.
std::vector<std::uint8_t> MakeRunLengthDib(int bpp, const std::vector<std::uint8_t>& data,
                                           std::uint32_t size_image = 0) {
    std::vector<std::uint8_t> d;
    Put32(d, 40);
    Put32(d, kW);
    Put32(d, kH);
    Put16(d, 1);
    Put16(d, static_cast<std::uint16_t>(bpp));
    Put32(d, bpp == 8 ? BI_RLE8 : BI_RLE4);
    // biSizeImage: zero leaves the data's length to the buffer, while a nonzero value limits how
    // much data is read, as the last 8-bit case shows.
    Put32(d, size_image);
    Put32(d, 0);
    Put32(d, 0);
    Put32(d, static_cast<std::uint32_t>(kPalette.size()));  // colours used
    Put32(d, 0);
    for (std::uint32_t c : kPalette) Put32(d, c);
    d.insert(d.end(), data.begin(), data.end());
    return d;
}

struct RunLengthCase {
    const char* what;
    int bpp;
    std::vector<std::uint8_t> data;
    std::uint32_t size_image;
    const char* rows[kH];  // top-down, a hex digit per palette index, '.' black
};

TEST(DibDecoding, RunLengthDataGivesThePixelsItEncodes) {
    // First case traced: rows run bottom-up, so 3,1 and 2,2 fill the bottom row 11122; 0,0 ends
    // the line; 0,3 is an absolute run 4,5,6, padded with one byte to a word; 0,2,1,1 moves right
    // one and up one, to x 4 of the top row, where 1,7 sets a 7; 0,1 ends the bitmap. Pixels no
    // code reaches stay black.
    const RunLengthCase cases[] = {
        {"8 bits: runs, end of line, an absolute run, a delta, end of bitmap",
         8,
         {3, 1, 2, 2, 0, 0, 0, 3, 4, 5, 6, 0, 0, 2, 1, 1, 1, 7, 0, 1},
         0,
         {"....7", "456..", "11122"}},
        {"8 bits: a run past the row's end is cut there", 8, {7, 3, 0, 0, 2, 4, 0, 1}, 0, {".....", "44...", "33333"}},
        {"8 bits: data that ends without an end of bitmap", 8, {5, 1}, 0, {".....", ".....", "11111"}},
        {"8 bits: an absolute run cut short", 8, {0, 5, 1, 2}, 0, {".....", ".....", "12..."}},
        {"8 bits: a delta above the top ends it", 8, {0, 2, 0, 5, 3, 1}, 0, {".....", ".....", "....."}},
        {"8 bits: the data ends where biSizeImage says", 8, {5, 1, 0, 0, 5, 2, 0, 1}, 4, {".....", ".....", "11111"}},
        {"4 bits: runs alternate the two indices, absolute runs are padded to a word",
         4,
         {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 0, 0, 5, 0x67, 0x89, 0xA0, 0, 0, 1},
         0,
         {"6789A", "345..", "12121"}},
        {"4 bits: a delta and a run", 4, {0, 2, 2, 2, 3, 0xBC, 0, 1}, 0, {"..BCB", ".....", "....."}},
    };
    // In the 4-bit cases a run of 5 with byte 0x12 gives 1,2,1,2,1, and the absolute run 0,5
    // covers the nibbles 6 to A in three bytes plus one pad byte, so the next code starts on a
    // word.
    for (const RunLengthCase& c : cases) {
        const auto dib = MakeRunLengthDib(c.bpp, c.data, c.size_image);
        auto image = gdi::DecodePackedDib(dib.data(), dib.size());
        ASSERT_TRUE(image) << c.what;
        ASSERT_EQ(image->width, kW);
        ASSERT_EQ(image->height, kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // '.' means black (0); a digit or capital letter is a palette index, for example
                // 'B' gives kPalette[11].
                const char digit = c.rows[y][x];
                const std::uint32_t want =
                    digit == '.' ? 0u
                                 : kPalette[static_cast<std::size_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10)];
                EXPECT_EQ(image->pixels[static_cast<std::size_t>(y * kW + x)], want)
                    << c.what << ": x " << x << " y " << y;
            }
        }
        // The same with header and data apart, as StretchDIBits takes them.
        const std::size_t info = 40 + kPalette.size() * 4;
        // info is the 40-byte header plus 16 colours, 104 bytes; the run-length data starts right
        // after it.
        auto apart = gdi::DecodeDib(dib.data(), info, dib.data() + info, dib.size() - info);
        ASSERT_TRUE(apart) << c.what;
        EXPECT_EQ(apart->pixels, image->pixels) << c.what;
    }
}

TEST(DibDecoding, IconImageTakesTransparencyFromTheMask) {
    // 2x2, 4 bits, header height doubled; mask: top-left transparent.
    std::vector<std::uint8_t> d;
    Put32(d, 40);
    Put32(d, 2);
    // Height 4: the colour image's two rows are followed by the mask's two.
    Put32(d, 4);
    Put16(d, 1);
    Put16(d, 4);
    // Compression (BI_RGB) through biClrImportant, all zero.
    for (int i = 0; i < 6; ++i) Put32(d, 0);
    for (int i = 0; i < 16; ++i) Put32(d, kPalette[static_cast<std::size_t>(i)]);
    Put32(d, 0x34);  // bottom row: indices 3, 4 (first byte)
    Put32(d, 0x12);  // top row: indices 1, 2
    Put32(d, 0);     // mask, bottom row: opaque
    Put32(d, 0x80);  // mask, top row: first pixel transparent
    auto image = gdi::DecodeIconDib(d.data(), d.size());
    ASSERT_TRUE(image);
    // Top-down: the transparent pixel is all zero, colour included, and each opaque pixel carries
    // full alpha over its palette colour.
    EXPECT_EQ(image->pixels, (gdi::PixelStore{0x00000000u, 0xFF000000u | kPalette[2], 0xFF000000u | kPalette[3],
                                              0xFF000000u | kPalette[4]}));
    d.resize(d.size() - 1);  // the mask cut short
    EXPECT_FALSE(gdi::DecodeIconDib(d.data(), d.size()));
}

TEST(LoadBitmap, GivesTheLauncherPictureAtItsSize) {
    // Each launcher picture loads from the module's own resources as a 480 x 360 bitmap that
    // DeleteObject accepts.
    for (int id : {IDB_MENU_NORMAL, IDB_MENU_INSTALL, IDB_MENU_EXIT, IDB_MENU_BROWSE}) {
        HBITMAP bmp = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        ASSERT_NE(bmp, nullptr) << id;
        BITMAP bm{};
        ASSERT_EQ(GetObjectA(bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
        EXPECT_EQ(bm.bmWidth, 480);
        EXPECT_EQ(bm.bmHeight, 360);
        EXPECT_EQ(GetObjectType(bmp), static_cast<DWORD>(OBJ_BITMAP));
        EXPECT_TRUE(DeleteObject(bmp));
    }
}

// The demo artwork's own panel.
TEST(LoadBitmap, ShowsThePicturesWhitePanel) {
    SKIP_UNLESS_DEMO_ARTWORK();
    HBITMAP bmp = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_MENU_NORMAL));
    ASSERT_NE(bmp, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The plain panel right of the photograph, away from logo, buttons and marks.
    EXPECT_EQ(GetPixel(dc, 470, 200), RGB(252, 252, 252));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
}

TEST(LoadBitmap, FailsForAMissingResource) {
    // No bitmap resource has this id; the failure also sets a last error.
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(4242)), nullptr);
    EXPECT_NE(GetLastError(), 0u);
}

// The launcher's plain picture decoded by the eager decoder, as a bitmap
// of its own: the yardstick for a picture LoadBitmapA has not decoded yet.
HBITMAP EagerlyDecodedPicture() {
    // Reads the packed DIB's bytes straight from the resource, without going through LoadBitmapA.
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_MENU_NORMAL), RT_BITMAP);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, info)));
    auto image = gdi::DecodePackedDib(bytes, SizeofResource(nullptr, info));
    if (!image) return nullptr;
    HBITMAP bmp = CreateBitmap(image->width, image->height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    BITMAPINFO bi{};
    // A negative height marks the pixels as top-down, the order DecodePackedDib gives them, so
    // rows land unflipped.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), image->width, -image->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    StretchDIBits(dc, 0, 0, image->width, image->height, 0, 0, image->width, image->height, image->pixels.data(), &bi,
                  DIB_RGB_COLORS, SRCCOPY);
    // The bitmap is deselected before the DC is deleted, so the caller gets it back free to select
    // into another DC.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

// What a use of a picture leaves in a 100 x 80 frame: `use` draws with the
// picture selected into `src` onto `dst`, a surface DC clipped to
// (3, 2)-(97, 75).
std::vector<std::uint32_t> FrameAfter(HBITMAP picture, const std::function<void(HDC dst, HDC src)>& use) {
    // Every frame starts from the same fill, so two runs of a use differ only by what the use
    // draws.
    display::Image frame = display::Image::Filled(100, 80, 0x00ABCDEF);
    const display::FrameMemory memory = frame.memory();
    // The clip rectangle is smaller than the frame, so every use is also checked at the clip's
    // edges.
    HDC dst = gdi::CreateSurfaceDC(&memory, {0, 0}, {3, 2, 97, 75});
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, picture);
    use(dst, src);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteDC(dst);
    return {frame.pixels.begin(), frame.pixels.end()};
}

TEST(LoadBitmap, APictureNotDecodedYetGivesThePixelsOfOneDecoded) {
    struct Use {
        const char* name;
        std::function<void(HDC dst, HDC src)> draw;
    };
    const Use uses[] = {
        {"a whole copy", [](HDC d, HDC s) { BitBlt(d, 0, 0, 480, 360, s, 0, 0, SRCCOPY); }},
        {"a copy from inside the picture", [](HDC d, HDC s) { BitBlt(d, 0, 0, 100, 80, s, 303, 117, SRCCOPY); }},
        {"a copy past the picture's left and top",
         [](HDC d, HDC s) { BitBlt(d, 10, 10, 60, 50, s, -20, -15, SRCCOPY); }},
        {"a copy past its right and bottom", [](HDC d, HDC s) { BitBlt(d, 0, 0, 100, 80, s, 440, 330, SRCCOPY); }},
        {"a copy through viewport origins",
         [](HDC d, HDC s) {
             // With these origins the copy reads the picture from (200, 100) and writes the frame
             // from (5, 4).
             SetViewportOrgEx(s, 200, 100, nullptr);
             SetViewportOrgEx(d, 5, 4, nullptr);
             BitBlt(d, 0, 0, 90, 70, s, 0, 0, SRCCOPY);
         }},
        {"a stretch along the columns",
         [](HDC d, HDC s) { StretchBlt(d, 0, 0, 100, 80, s, 50, 60, 100, 20, SRCCOPY); }},
        {"a stretch along the rows", [](HDC d, HDC s) { StretchBlt(d, 0, 0, 100, 80, s, 50, 60, 30, 80, SRCCOPY); }},
        {"a mirrored copy", [](HDC d, HDC s) { StretchBlt(d, 99, 0, -100, 80, s, 0, 0, 100, 80, SRCCOPY); }},
        {"another raster operation", [](HDC d, HDC s) { BitBlt(d, 0, 0, 100, 80, s, 100, 100, SRCINVERT); }},
        {"drawing into it, then a copy",
         [](HDC d, HDC s) {
             PatBlt(s, 10, 10, 20, 20, BLACKNESS);
             SetPixel(s, 40, 40, RGB(1, 2, 3));
             BitBlt(d, 0, 0, 100, 80, s, 0, 0, SRCCOPY);
         }},
    };
    // eager is the yardstick; blank is the frame with nothing drawn, so want != blank proves each
    // use drew something the comparison can see.
    HBITMAP eager = EagerlyDecodedPicture();
    ASSERT_NE(eager, nullptr);
    const std::vector<std::uint32_t> blank = FrameAfter(eager, [](HDC, HDC) {});
    for (const Use& use : uses) {
        // A fresh load for each use, so each first FrameAfter on it is the picture's first draw.
        HBITMAP picture = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_MENU_NORMAL));
        ASSERT_NE(picture, nullptr);
        const std::vector<std::uint32_t> want = FrameAfter(eager, use.draw);
        EXPECT_NE(want, blank) << use.name;
        EXPECT_EQ(FrameAfter(picture, use.draw), want) << use.name;
        // Once drawn, the same picture gives the same again.
        EXPECT_EQ(FrameAfter(picture, use.draw), want) << use.name << ", drawn a second time";
        DeleteObject(picture);
        // The last use draws into its source bitmap, so the yardstick is rebuilt after each use
        // and the next use starts from the resource's pixels.
        DeleteObject(eager);
        eager = EagerlyDecodedPicture();
    }
    DeleteObject(eager);
}

TEST(LoadBitmap, APictureNotDecodedYetReadsBackAndMakesAnIconAsOneDecoded) {
    HBITMAP eager = EagerlyDecodedPicture();
    HBITMAP picture = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_MENU_NORMAL));
    ASSERT_NE(eager, nullptr);
    ASSERT_NE(picture, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 480, -360, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> want(480 * 360), got(480 * 360);
    // Both are read back top-down at 32 bits; the returned 360 is the count of rows copied.
    ASSERT_EQ(GetDIBits(dc, eager, 0, 360, want.data(), &bi, DIB_RGB_COLORS), 360);
    ASSERT_EQ(GetDIBits(dc, picture, 0, 360, got.data(), &bi, DIB_RGB_COLORS), 360);
    EXPECT_EQ(got, want);

    // picture has been read back already, so a fresh load gives the icon a picture that has not
    // been drawn or read.
    HBITMAP fresh = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_MENU_NORMAL));
    // One mask serves both icons, so any difference between them comes from the colour bitmaps.
    HBITMAP mask = CreateBitmap(480, 360, 1, 1, nullptr);
    ICONINFO from_fresh{TRUE, 0, 0, mask, fresh};
    ICONINFO from_eager{TRUE, 0, 0, mask, eager};
    display::CursorImage a, b;
    HICON icon_a = CreateIconIndirect(&from_fresh);
    HICON icon_b = CreateIconIndirect(&from_eager);
    ASSERT_TRUE(gdi::GetIconImage(icon_a, &a));
    ASSERT_TRUE(gdi::GetIconImage(icon_b, &b));
    EXPECT_EQ(a.image.pixels, b.image.pixels);
    DestroyIcon(icon_a);
    DestroyIcon(icon_b);
    for (HBITMAP h : {eager, picture, fresh, mask}) DeleteObject(h);
    DeleteDC(dc);
}

TEST(LoadBitmap, APictureThatCannotBeDecodedForLackOfMemoryFailsWhatNeedsItsPixelsAndNoMore) {
    HBITMAP picture = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_MENU_NORMAL));
    ASSERT_NE(picture, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 480, -360, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // Allocated before the plan starts, so only allocations made inside the calls meet the limit;
    // a decoded picture is 480 x 360 x 4 = 691,200 bytes, above the 262,144-byte limit.
    std::vector<std::uint32_t> pixels(480 * 360);
    std::vector<std::uint32_t> shown;
    {
        // No block as big as a decoded picture.
        allocation_failures::FailFromSize plan(256 * 1024);
        // Cleared first, so the expectation sees the error set by the failing call and not one
        // left over.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetDIBits(dc, picture, 0, 360, pixels.data(), &bi, DIB_RGB_COLORS), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
        // A plain copy needs none; a stretch along the rows does.
        shown = FrameAfter(picture, [](HDC d, HDC s) {
            EXPECT_TRUE(BitBlt(d, 0, 0, 100, 80, s, 0, 0, SRCCOPY));
            SetLastError(ERROR_SUCCESS);
            EXPECT_FALSE(StretchBlt(d, 0, 0, 100, 80, s, 0, 0, 50, 80, SRCCOPY));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
            EXPECT_EQ(GetPixel(s, 1, 1), CLR_INVALID) << "nothing to read from";
        });
    }
    HBITMAP eager = EagerlyDecodedPicture();
    // The failed stretch left the frame as the plain copy made it, and that copy matches the
    // yardstick's.
    EXPECT_EQ(shown, FrameAfter(eager, [](HDC d, HDC s) { BitBlt(d, 0, 0, 100, 80, s, 0, 0, SRCCOPY); }));
    // With memory again, it decodes.
    EXPECT_EQ(GetDIBits(dc, picture, 0, 360, pixels.data(), &bi, DIB_RGB_COLORS), 360);
    DeleteObject(eager);
    DeleteObject(picture);
    DeleteDC(dc);
}

TEST(Ownership, LoadAndDeleteLeaveTheCountUnchanged) {
    // Live GDI objects before the loads, so a leaked or doubly freed object shows up as a
    // difference in the count.
    const std::size_t before = gdi::LiveGdiObjectCount();
    HBITMAP a = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_MENU_NORMAL));
    HBITMAP b = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_MENU_NORMAL));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);  // each load is a bitmap of its own
    EXPECT_EQ(gdi::LiveGdiObjectCount(), before + 2);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(gdi::LiveGdiObjectCount(), before);
    EXPECT_FALSE(DeleteObject(a));  // no longer a handle
    // A deleted handle has no object type.
    EXPECT_EQ(GetObjectType(a), 0u);
}

TEST(Ownership, StockObjectsAreNeverDeleted) {
    // Each stock object refuses deletion, and GetStockObject gives the same handle afterwards.
    for (int i : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, LTGRAY_BRUSH, DEFAULT_GUI_FONT, SYSTEM_FONT, ANSI_VAR_FONT}) {
        HGDIOBJ o = GetStockObject(i);
        ASSERT_NE(o, nullptr) << i;
        EXPECT_FALSE(DeleteObject(o)) << i;
        EXPECT_EQ(GetStockObject(i), o);
    }
    // A system colour brush is refused the same way.
    EXPECT_FALSE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), static_cast<DWORD>(OBJ_FONT));
}

TEST(Ownership, ASelectedBitmapLivesUntilItIsDeselected) {
    const std::size_t before = gdi::LiveGdiObjectCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    ASSERT_NE(old, nullptr);
    // Deleting a selected bitmap succeeds at once, but the object outlives the call while the DC
    // holds it.
    EXPECT_TRUE(DeleteObject(bmp));
    // Still drawable while selected.
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(bmp), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(SelectObject(dc, old), bmp);
    EXPECT_EQ(GetObjectType(bmp), 0u);  // freed on deselection
    EXPECT_TRUE(DeleteDC(dc));
    // Back to the starting count once both the DC and the deleted bitmap are gone.
    EXPECT_EQ(gdi::LiveGdiObjectCount(), before);
}

TEST(Ownership, ABitmapGoesIntoOneDcAtATime) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(a, bmp);
    // The bitmap is already in a, so b refuses it and keeps its own.
    EXPECT_EQ(SelectObject(b, bmp), nullptr);
    SelectObject(a, old);
    HGDIOBJ old_b = SelectObject(b, bmp);
    EXPECT_NE(old_b, nullptr);
    // Deleting the DC lets go of the bitmap, which stays the caller's.
    EXPECT_TRUE(DeleteDC(b));
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_TRUE(DeleteDC(a));
}

// Row order in memory follows the sign of biHeight, while GetDIBits can return the rows in either
// order.
TEST(DibSection, RowsFollowTheHeadersOrderAndReadBackThroughGetDIBits) {
    for (LONG height : {2L, -2L}) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = 3;
        bi.bmiHeader.biHeight = height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        // bits points at the section's own memory, so the test reads rows as they are stored.
        HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bmp, nullptr);
        ASSERT_NE(bits, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bmp);
        SetPixel(dc, 0, 0, RGB(255, 0, 0));  // top-left as displayed
        // The first row in memory is the bottom row of a bottom-up section.
        const auto* px = static_cast<const std::uint32_t*>(bits);
        // Width 3: bottom-up puts displayed row 0 second in memory, at index 3; top-down puts it
        // first, at index 0.
        EXPECT_EQ(px[height > 0 ? 3 : 0], 0x00FF0000u) << height;
        // Filled with a value no pixel here has, so a pixel GetDIBits fails to write would show.
        std::vector<std::uint32_t> out(6, 0xDEADBEEF);
        BITMAPINFO query = bi;
        query.bmiHeader.biHeight = -2;  // ask top-down
        // In Win32 a bitmap passed to GetDIBits must not be selected into a DC, so it is
        // deselected first.
        SelectObject(dc, old);
        EXPECT_EQ(GetDIBits(dc, bmp, 0, 2, out.data(), &query, DIB_RGB_COLORS), 2);
        EXPECT_EQ(out[0], 0x00FF0000u);
        // out[5] is the bottom-right pixel, never drawn, so it reads as zero.
        EXPECT_EQ(out[5], 0u);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
}

}  // namespace
