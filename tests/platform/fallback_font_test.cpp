// The layer's own font, for text when no font file can be opened: its cell
// is the dialog font's at 96 DPI and grows by whole pixels, its glyphs are
// the table's, and a process that may open no file still draws its text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "descriptor_starvation.h"
#include "fallback_font.h"
#include "font_engine.h"
#include "windows.h"

namespace {

LOGFONTA Font(LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    return lf;
}

TEST(FallbackFont, CellsGrowByWholePixelsAndGlyphsAreTheTables) {
    struct Case {
        LONG height;  // as in LOGFONTA
        int cell;
        int advance;
    };
    const Case cases[] = {{-11, 13, 6},  {13, 13, 6},  {0, 13, 6},    {-13, 13, 6},
                          {-21, 26, 12}, {26, 26, 12}, {-32, 39, 18}, {-1, 13, 6}};
    for (const Case& c : cases) {
        gdi::RealizedFont& font = *gdi::FallbackFont(Font(c.height));
        EXPECT_EQ(font.metrics().height, c.cell) << c.height;
        EXPECT_EQ(font.metrics().ascent + font.metrics().descent, c.cell) << c.height;
        EXPECT_EQ(font.advance(U'W'), c.advance) << c.height;
        EXPECT_EQ(font.metrics().ave_char_width, c.advance) << c.height;
    }
    gdi::RealizedFont& font = *gdi::FallbackFont(Font(-11));
    // 'T': a full top row, then the middle column down to the baseline.
    const gdi::GlyphImage& t = font.glyph(U'T');
    ASSERT_EQ(t.width, 5);
    ASSERT_EQ(t.rows, 9);
    EXPECT_EQ(t.top, 7);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(t.coverage[static_cast<std::size_t>(x)], 255) << x;
    for (int y = 1; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(t.coverage[static_cast<std::size_t>(y) * 5 + x], x == 2 ? 255 : 0) << x << "," << y;
    for (int y = 7; y < 9; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(t.coverage[static_cast<std::size_t>(y) * 5 + x], 0);
    // 'g' reaches below the baseline.
    const gdi::GlyphImage& g = font.glyph(U'g');
    bool below = false;
    for (int x = 0; x < 5; ++x) below = below || g.coverage[static_cast<std::size_t>(8) * 5 + x] != 0;
    EXPECT_TRUE(below);
    // A character the table lacks looks like '?'; a control character is nothing.
    EXPECT_EQ(font.glyph(U'\u00e9').coverage, font.glyph(U'?').coverage);
    EXPECT_EQ(font.advance(U'\t'), 0);
    EXPECT_TRUE(font.glyph(U'\n').coverage.empty());
    // At twice the size each pixel is two by two.
    const gdi::GlyphImage& big = gdi::FallbackFont(Font(-21))->glyph(U'T');
    ASSERT_EQ(big.width, 10);
    EXPECT_EQ(big.coverage[static_cast<std::size_t>(1) * 10 + 0], 255);
    EXPECT_EQ(big.coverage[static_cast<std::size_t>(2) * 10 + 0], 0);
    EXPECT_EQ(big.coverage[static_cast<std::size_t>(2) * 10 + 4], 255);
}

// Runs as the first text of its process (ctest runs each test alone): with
// no descriptor left, no font library or file can be opened.
TEST(FallbackFont, AProcessThatMayOpenNoFileStillDrawsItsText) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(80, 20, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    LOGFONTA lf = Font(-11);
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&lf);
    SelectObject(dc, font);
    RECT all{0, 0, 80, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT r{0, 0, 80, 20};
    int height = 0;
    TEXTMETRICA tm{};
    // UndefinedBehaviorSanitizer's check of a virtual call needs a
    // descriptor the first time it meets a type: the own font is met once
    // before the descriptors go (nothing else is needed without it).
    gdi::FallbackFont(lf)->advance(U'S');
    {
        const DescriptorStarvation starved;
        height = DrawTextA(dc, "Setup", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    }
    EXPECT_EQ(height, 13);
    EXPECT_EQ(tm.tmHeight, 13);
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) ink += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 40) << "no text was drawn";
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(font);
}

}  // namespace
