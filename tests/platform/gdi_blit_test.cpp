// Blits into a window's framebuffer through a surface DC: origin and clip
// as the painting code sets them, BitBlt from a memory DC, StretchBlt,
// PatBlt, FillRect, FrameRect and StretchDIBits, and the classic system colours.
#include <gtest/gtest.h>

#include "gdi_surface.h"
#include "headless_backend.h"
#include "windows.h"

namespace {

// Fill for frame pixels that a call must leave alone; it differs from the colours these tests
// draw, so a stray write shows up.
constexpr std::uint32_t kBlank = 0x00ABCDEF;

// A memory DC holding a w x h bitmap whose pixel (x, y) is RGB(x, y, 7).
struct Source {
    // Selects a new 32-bit bitmap into a memory DC and sets it pixel by pixel. x and y go into the
    // red and green bytes, so both must stay below 256 for each pixel to be distinct.
    Source(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bmp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(dc, x, y, RGB(x, y, 7));
    }
    // Puts the DC's earlier bitmap back first, so the test bitmap is no longer selected when
    // DeleteObject frees it.
    ~Source() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
};

// The frame value a copy of source pixel (x, y) should leave. RGB(x, y, 7) stores x as red, and
// the frame holds red in bits 16 to 23, so (3, 4) reads 0x030407.
std::uint32_t SourcePixel(int x, int y) { return (static_cast<std::uint32_t>(x) << 16) | (y << 8) | 7u; }

TEST(SurfaceDC, BitBltLandsAtTheOriginAndStopsAtTheClip) {
    display::Image frame = display::Image::Filled(20, 20, kBlank);
    // A child window at (5, 4) whose visible part ends at x 12, y 10.
    const display::FrameMemory memory = frame.memory();
    // The second argument is the logical origin in frame pixels. The third is the clip as left,
    // top, right and bottom, with right and bottom excluded, as the inside test below shows.
    HDC dc = gdi::CreateSurfaceDC(&memory, {5, 4}, {5, 4, 12, 10});
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    Source src(10, 10);
    // Logical (-1, -1) reaches one pixel left of and above the origin, off the clip.
    ASSERT_TRUE(BitBlt(dc, -1, -1, 10, 10, src.dc, 2, 3, SRCCOPY));
    // Before clipping, the copy covers frame x 4 to 13 and y 3 to 12; only x 5 to 11 and y 4 to 9
    // survive. So frame (5, 4) receives source (3, 4), which is SourcePixel(x - 2, y) with x 5.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 12 && y >= 4 && y < 10;
            // Target (x, y) is logical (x - 5, y - 4), source (x - 5 + 1 + 2, y - 4 + 1 + 3).
            const std::uint32_t want = inside ? SourcePixel(x - 2, y) : kBlank;
            // Only the three colour bytes are compared, so the copy may do anything with the top
            // byte here.
            ASSERT_EQ(frame.at(x, y) & 0xFFFFFFu, want) << "x " << x << " y " << y;
        }
    }
    DeleteDC(dc);
}

TEST(SurfaceDC, BitBltLeavesAloneWhatLiesBeyondTheSourcesSides) {
    // Copies that start left of, inside and right of a source of 10
    // columns: destination pixels whose source column is off the bitmap
    // keep what they had.
    for (const int src_x : {-3, -1, 0, 4, 9, 10}) {
        // Origin x 1 puts the 10-column destination at frame x 1 to 10, and frame x reads source
        // column x - 1 + src_x. With src_x -3, frame x 1 to 3 look at columns -3 to -1 and stay
        // blank; with src_x 10 nothing is copied.
        display::Image frame = display::Image::Filled(12, 2, kBlank);
        const display::FrameMemory memory = frame.memory();
        HDC dc = gdi::CreateSurfaceDC(&memory, {1, 0}, {0, 0, 12, 2});
        Source src(10, 2);
        ASSERT_TRUE(BitBlt(dc, 0, 0, 10, 2, src.dc, src_x, 0, SRCCOPY));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 12; ++x) {
                const int sx = x - 1 + src_x;
                // Frame x 0 lies left of the destination and x 11 right of it, so both stay blank
                // even though the clip covers them.
                const bool copied = x >= 1 && x < 11 && sx >= 0 && sx < 10;
                ASSERT_EQ(frame.at(x, y) & 0xFFFFFFu, copied ? SourcePixel(sx, y) : kBlank)
                    << "source x " << src_x << ", pixel " << x << "," << y;
            }
        DeleteDC(dc);
    }
}

TEST(SurfaceDC, ANewAreaMovesOriginAndClip) {
    display::Image frame = display::Image::Filled(10, 10, kBlank);
    const display::FrameMemory memory = frame.memory();
    HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 10, 10});
    // Origin (6, 6) with clip (6, 6, 8, 8) leaves a 2 by 2 block to paint, so a fill far larger
    // than the frame blackens exactly four pixels.
    ASSERT_TRUE(gdi::SetSurfaceArea(dc, {6, 6}, {6, 6, 8, 8}));
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    int black = 0;
    // Whole pixel values are compared with zero, so the black fill must also leave the top byte
    // zero.
    for (std::uint32_t p : frame.pixels) black += p == 0;
    EXPECT_EQ(black, 4);
    EXPECT_EQ(frame.at(7, 7), 0u);
    RECT box{};
    // The clip box comes back in logical units: frame 6 to 8, less the origin 6, gives 0 to 2.
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 2);
    // A DC that did not come from CreateSurfaceDC has no surface area to move, and the call
    // reports failure.
    EXPECT_FALSE(gdi::SetSurfaceArea(CreateCompatibleDC(nullptr), {0, 0}, {0, 0, 1, 1}));
    DeleteDC(dc);
}

TEST(SurfaceDC, FillRectTakesBrushesAndSystemColourIndexes) {
    display::Image frame = display::Image::Filled(8, 8, kBlank);
    const display::FrameMemory memory = frame.memory();
    HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 8, 8});
    RECT r{1, 1, 3, 3};
    // A window class's background: the colour index + 1.
    EXPECT_TRUE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))));
    EXPECT_EQ(frame.at(1, 1), 0xC0C0C0u);
    EXPECT_EQ(frame.at(2, 2), 0xC0C0C0u);
    EXPECT_EQ(frame.at(3, 3), kBlank);  // right and bottom exclusive
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // FrameRect paints only the one-pixel border of (4, 4, 8, 8), frame x and y 4 to 7. (7, 6)
    // lies on the right edge, and (5, 5) inside stays blank.
    RECT frame_rect{4, 4, 8, 8};
    EXPECT_TRUE(FrameRect(dc, &frame_rect, red));
    EXPECT_EQ(frame.at(4, 4), 0xFF0000u);
    EXPECT_EQ(frame.at(7, 6), 0xFF0000u);
    EXPECT_EQ(frame.at(5, 5), kBlank);
    EXPECT_TRUE(DeleteObject(red));
    DeleteDC(dc);
}

TEST(SurfaceDC, PatBltUsesTheSelectedBrushAndHollowPaintsNothing) {
    display::Image frame = display::Image::Filled(4, 1, kBlank);
    const display::FrameMemory memory = frame.memory();
    HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 4, 1});
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(dc, 0, 0, 4, 1, PATCOPY));
    EXPECT_EQ(frame.at(0, 0), kBlank);
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(old, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(dc, 1, 0, 2, 1, PATCOPY));
    // DSTINVERT ignores the brush and flips every colour bit of columns 2 and 3, which hold white
    // and blank at this point. 0xFFFFFF becomes 0 and 0xABCDEF becomes 0x543210.
    EXPECT_TRUE(PatBlt(dc, 2, 0, 2, 1, DSTINVERT));
    EXPECT_EQ(frame.at(1, 0), 0xFFFFFFu);
    EXPECT_EQ(frame.at(2, 0), 0u);                   // white inverted
    EXPECT_EQ(frame.at(3, 0), ~kBlank & 0xFFFFFFu);  // blank inverted
    EXPECT_EQ(frame.at(0, 0), kBlank);
    DeleteDC(dc);
}

TEST(SurfaceDC, StretchBltScalesNearestNeighbour) {
    display::Image frame = display::Image::Filled(8, 8, kBlank);
    const display::FrameMemory memory = frame.memory();
    HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 8, 8});
    Source src(4, 4);
    // Doubling both sides gives each source pixel a 2 by 2 block, so frame (5, 3) reads source (2,
    // 1).
    ASSERT_TRUE(StretchBlt(dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(frame.at(x, y), SourcePixel(x / 2, y / 2)) << x << "," << y;
    DeleteDC(dc);
}

TEST(StretchDIBits, ShowsRowsAsDisplayedAndCountsTheSourceFromTheDibsOrigin) {
    // Two pixels a row; the rows as they lie in memory.
    const std::uint32_t bits[6] = {0x110000, 0x120000, 0x210000, 0x220000, 0x310000, 0x320000};
    for (LONG height : {3L, -3L}) {
        BITMAPINFO bi{};
        // Width 2, the looped height, one plane, 32 bits, uncompressed. A positive height means
        // bottom-up rows and a negative one top-down rows.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        display::Image frame = display::Image::Filled(4, 3, kBlank);
        const display::FrameMemory memory = frame.memory();
        HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 4, 3});
        // The count returned equals the number of source rows drawn: 3 here and 1 below.
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 3, 0, 0, 2, 3, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 3);
        // A bottom-up DIB keeps its top row last.
        EXPECT_EQ(frame.at(0, 0), height > 0 ? 0x310000u : 0x110000u) << height;
        // Bottom-up, the first memory row lands on the bottom frame row, so frame (1, 2) shows
        // 0x120000. Top-down, that pixel shows the last memory row's 0x320000.
        EXPECT_EQ(frame.at(1, 2), height > 0 ? 0x120000u : 0x320000u) << height;
        // Source row 0 is at the origin, the bottom-left corner of a bottom-up
        // DIB: the first row in memory either way, here stretched to two rows.
        EXPECT_EQ(StretchDIBits(dc, 2, 0, 2, 2, 0, 0, 2, 1, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 1);
        // Either way, the one source row fills frame rows 0 and 1 at columns 2 and 3, and row 2
        // there stays blank.
        for (int y = 0; y < 2; ++y) {
            EXPECT_EQ(frame.at(2, y), 0x110000u) << height << " row " << y;
            EXPECT_EQ(frame.at(3, y), 0x120000u) << height << " row " << y;
        }
        EXPECT_EQ(frame.at(2, 2), kBlank);
        DeleteDC(dc);
    }
}

TEST(SurfaceDC, CopiesIntoAWindowClearTheHighByteThatABitmapKeeps) {
    // A source whose pixels carry a fourth byte (as a 32-bit DIB's may).
    std::vector<std::uint32_t> bits = {0x80112233u, 0xFF445566u, 0x01778899u};
    HBITMAP bmp = CreateBitmap(3, 1, 1, 32, bits.data());
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, bmp);
    // Whole runs (a plain copy) and pixel by pixel (a mirrored one).
    for (const bool mirrored : {false, true}) {
        display::Image frame = display::Image::Filled(3, 1, kBlank);
        const display::FrameMemory memory = frame.memory();
        HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 3, 1});
        // A negative destination width starting at x 3 mirrors the copy, so frame x reads source 2
        // - x.
        ASSERT_TRUE(StretchBlt(dc, mirrored ? 3 : 0, 0, mirrored ? -3 : 3, 1, src, 0, 0, 3, 1, SRCCOPY));
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(frame.at(x, 0), bits[static_cast<std::size_t>(mirrored ? 2 - x : x)] & 0xFFFFFFu)
                << (mirrored ? "mirrored, " : "") << x;
        DeleteDC(dc);
    }
    HBITMAP copy = CreateBitmap(3, 1, 1, 32, nullptr);
    HDC dst = CreateCompatibleDC(nullptr);
    HGDIOBJ old_dst = SelectObject(dst, copy);
    ASSERT_TRUE(BitBlt(dst, 0, 0, 3, 1, src, 0, 0, SRCCOPY));
    // The copy is deselected before GetDIBits reads it, since a bitmap given to GetDIBits must not
    // be selected into a DC.
    SelectObject(dst, old_dst);
    std::vector<std::uint32_t> out(3, 0);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    ASSERT_EQ(GetDIBits(dst, copy, 0, 1, out.data(), &bi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(out, bits) << "a bitmap keeps its source's fourth byte";
    SelectObject(src, old);
    DeleteDC(dst);
    DeleteDC(src);
    DeleteObject(copy);
    DeleteObject(bmp);
}

TEST(MemoryDC, BitBltWithinOneBitmapHandlesOverlap) {
    Source s(6, 1);
    // Source and destination overlap by four columns. Each pixel must get its left neighbour's
    // value from before the copy; a plain left-to-right loop would spread column 0 along the row.
    ASSERT_TRUE(BitBlt(s.dc, 1, 0, 5, 1, s.dc, 0, 0, SRCCOPY));
    for (int x = 1; x < 6; ++x) EXPECT_EQ(GetPixel(s.dc, x, 0), RGB(x - 1, 0, 7)) << x;
}

TEST(SystemColours, FollowTheClassicScheme) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    // COLOR_3DFACE and COLOR_BTNFACE are the same index in the Windows headers, so both read the
    // same grey.
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE));
}

TEST(SurfaceDC, IntersectClipRectNarrowsAndRestoreDCWidensAgain) {
    display::Image frame = display::Image::Filled(6, 1, kBlank);
    const display::FrameMemory memory = frame.memory();
    HDC dc = gdi::CreateSurfaceDC(&memory, {1, 0}, {0, 0, 6, 1});
    const int saved = SaveDC(dc);
    ASSERT_NE(saved, 0);
    EXPECT_EQ(IntersectClipRect(dc, 1, 0, 3, 1), SIMPLEREGION);  // target columns 2 and 3
    // The black brush is chosen after the save, so the restore undoes it along with the narrower
    // clip.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Logical -5 to 15 spans the whole row, so the clip alone decides which pixels turn black.
    PatBlt(dc, -5, 0, 20, 1, PATCOPY);
    EXPECT_EQ(frame.at(1, 0), kBlank);
    EXPECT_EQ(frame.at(2, 0), 0u);
    EXPECT_EQ(frame.at(3, 0), 0u);
    EXPECT_EQ(frame.at(4, 0), kBlank);
    ASSERT_TRUE(RestoreDC(dc, saved));
    // After the restore the brush is white again, as it was when SaveDC ran, and the clip is back
    // to the full row.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    PatBlt(dc, -5, 0, 20, 1, PATCOPY);
    EXPECT_EQ(frame.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(frame.at(5, 0), 0xFFFFFFu);
    EXPECT_FALSE(RestoreDC(dc, saved));  // already popped
    DeleteDC(dc);
}

TEST(DeviceCaps, FollowsTheInstalledBackendsDpi) {
    display::headless::Config config;
    config.dpi = 120;
    display::headless::HeadlessBackend backend(config);
    // Installing the backend makes new DCs report its settings. It is removed at the end so that
    // later tests see no backend.
    display::Install(&backend);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    DeleteDC(dc);
    display::Install(nullptr);
}

TEST(DeviceCaps, ReportsNinetySixDpiWithoutABackend) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    DeleteDC(dc);
}

}  // namespace
