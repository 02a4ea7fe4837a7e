// Text: the dialog font's cell and base units at 96 DPI (13 and 6, as the
// dialog templates are laid out for) and their growth at higher DPI, lazy
// start of the font engine, drawing in the text colour, and DrawTextA's
// line splitting, wrapping, alignment and prefixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "font_engine.h"
#include "gdi_surface.h"
#include "windows.h"

namespace {

// The template font as a dialog creates it: 8 points at `dpi`.
HFONT DialogFont(const char* face, int dpi) {
    LOGFONTA lf{};
    // A negative height asks for character height in pixels. 8 points at 96 DPI is MulDiv(8, 96,
    // 72), 10.67 rounded to 11, so -11.
    lf.lfHeight = -MulDiv(8, dpi, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // lf is zero-filled and at most LF_FACESIZE - 1 bytes are copied, so the face name stays
    // terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// height is the font's tmHeight; base_x is the average letter width rounded to whole pixels.
struct Cell {
    LONG height;
    LONG base_x;
};

Cell Measure(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, kLetters, 52, &size));
    SelectObject(dc, old);
    DeleteDC(dc);
    // (cx / 26 + 1) / 2 rounds cx / 52 half up: a 52-letter width of 312 gives 12, then 6.
    return {tm.tmHeight, (size.cx / 26 + 1) / 2};
}

// Rows of `img` that hold any pixel other than `fill`.
std::vector<int> InkedRows(const display::Image& img, std::uint32_t fill) {
    std::vector<int> rows;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (img.at(x, y) != fill) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

TEST(FontEngine, CreatingAFontAndLearningTheDialogBaseUnitsStartNothing) {
    // Runs first in this executable: no text has been measured yet.
    HFONT font = DialogFont("MS Sans Serif", 96);
    ASSERT_NE(font, nullptr);
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -11);
    // Creating the font and reading it back must not start the engine. This holds only if no
    // earlier test in the executable has measured text.
    EXPECT_FALSE(gdi::FontEngineStarted());
    // The base units come from the system font, 9 across in the low word and 16 down in the high
    // word, and still do not start the engine.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(9, 16)) << "the system font's";
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(gdi::FontEngineStarted());
}

// The fixed cells stand for what the engine measures: a dialog is laid out
// alike whether or not its font was ever opened.
TEST(FontEngine, FixedDialogCellsAreTheCellsTheEngineMeasures) {
    struct Face {
        const char* name;
        int points_or_cell;  // the dialog font in points, the system font as a 16-pixel cell at 96 DPI
        LONG weight;
    } const faces[] = {{"MS Sans Serif", 8, FW_NORMAL}, {"MS Shell Dlg", 8, FW_NORMAL}, {"System", 16, FW_BOLD}};
    for (int dpi : {96, 120, 144, 192}) {
        for (const Face& f : faces) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(dpi) + " DPI");
            LOGFONTA lf{};
            // Bold System gets a positive height, the cell including leading: MulDiv(16, dpi, 96),
            // which is 24 at 144 DPI. The other faces get negative character heights, such as -13
            // at 120 DPI.
            lf.lfHeight = f.weight == FW_BOLD ? MulDiv(f.points_or_cell, dpi, 96) : -MulDiv(f.points_or_cell, dpi, 72);
            lf.lfWeight = f.weight;
            std::strncpy(lf.lfFaceName, f.name, LF_FACESIZE - 1);
            int letters_width = 0;
            int cell_height = 0;
            // FixedDialogCell answers before any font exists, and the engine's measurement below
            // must match it to the pixel.
            ASSERT_TRUE(gdi::FixedDialogCell(lf, &letters_width, &cell_height));
            HFONT font = CreateFontIndirectA(&lf);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICA tm{};
            SIZE letters{};
            ASSERT_TRUE(GetTextMetricsA(dc, &tm));
            ASSERT_TRUE(
                GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters));
            EXPECT_EQ(letters_width, letters.cx);
            EXPECT_EQ(cell_height, tm.tmHeight);
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(font);
        }
    }
    // Other sizes and styles are measured.
    LOGFONTA other{};
    other.lfHeight = -12;
    std::strncpy(other.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    int w = 0;
    int h = 0;
    // A size, style or face outside the fixed cells (here -12, italic, or Courier New) is refused
    // and left to be measured.
    EXPECT_FALSE(gdi::FixedDialogCell(other, &w, &h));
    other.lfHeight = -11;
    other.lfItalic = 1;
    EXPECT_FALSE(gdi::FixedDialogCell(other, &w, &h));
    other.lfItalic = 0;
    std::strncpy(other.lfFaceName, "Courier New", LF_FACESIZE - 1);
    EXPECT_FALSE(gdi::FixedDialogCell(other, &w, &h));
}

class DialogFaces : public ::testing::TestWithParam<const char*> {};

TEST_P(DialogFaces, HaveTheBitmapFontsCellAtNinetySixDpi) {
    HFONT font = DialogFont(GetParam(), 96);
    const Cell cell = Measure(font);
    // Every listed face gets the same 13-pixel cell and base unit 6 at 96 DPI.
    EXPECT_EQ(cell.height, 13);
    EXPECT_EQ(cell.base_x, 6);
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Faces, DialogFaces,
                         ::testing::Values("MS Sans Serif", "MS Shell Dlg", "Microsoft Sans Serif", "Tahoma", "Arial"));

TEST(DialogFont, GrowsWithTheDpi) {
    // Starts from the 96 DPI cell. Each higher DPI must grow both the height and the base unit
    // strictly.
    Cell previous{13, 6};
    for (int dpi : {120, 144}) {
        HFONT font = DialogFont("MS Sans Serif", dpi);
        const Cell cell = Measure(font);
        EXPECT_GT(cell.height, previous.height) << dpi;
        EXPECT_GT(cell.base_x, previous.base_x) << dpi;
        previous = cell;
        DeleteObject(font);
    }
}

TEST(TextExtent, FailuresSayWhatWasWrong) {
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size{};
    struct Case {
        HDC dc;
        LPCSTR text;
        int count;
        LPSIZE out;
        DWORD error;
    } const cases[] = {
        {reinterpret_cast<HDC>(0x1234), "a", 1, &size, ERROR_INVALID_HANDLE},
        {dc, "a", 1, nullptr, ERROR_INVALID_PARAMETER},
        {dc, "a", -1, &size, ERROR_INVALID_PARAMETER},
        {dc, nullptr, 1, &size, ERROR_INVALID_PARAMETER},
    };
    // The error is cleared first so a code left by an earlier case cannot pass. A bad handle must
    // report ERROR_INVALID_HANDLE; a null size, a negative count or null text must report
    // ERROR_INVALID_PARAMETER.
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(GetTextExtentPoint32A(c.dc, c.text, c.count, c.out));
        EXPECT_EQ(GetLastError(), c.error) << "error " << c.error;
    }
    DeleteDC(dc);
}

TEST(TextOut, DrawsInTheTextColourOnlyWhereGlyphsAre) {
    display::Image frame = display::Image::Filled(60, 20, 0x00C0C0C0);
    const display::FrameMemory memory = frame.memory();
    HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 60, 20});
    HFONT font = DialogFont("MS Sans Serif", 96);
    HGDIOBJ old = SelectObject(dc, font);
    // Transparent mode leaves the grey behind the glyphs as it was.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    ASSERT_TRUE(TextOutA(dc, 2, 3, "Hello", 5));
    // Ink is the text colour blended over the grey by its coverage, and the
    // stems of H and l are covered fully.
    int blue = 0;
    for (std::uint32_t p : frame.pixels) {
        // Blending blue over 0xC0 grey lowers red and green by the same amount and raises blue
        // from 0xC0 towards 0xFF. So r equals g, and b never drops below 0xC0.
        const std::uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        EXPECT_EQ(r, g);
        EXPECT_GE(b, 0xC0u);
        blue += p == 0x0000FFu;
    }
    EXPECT_GT(blue, 0);
    // All ink stays within the 13-pixel cell that starts at y 3.
    for (int y : InkedRows(frame, 0x00C0C0C0)) {
        EXPECT_GE(y, 3);
        EXPECT_LT(y, 3 + 13);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

TEST(DrawText, SplitsLinesAtLineFeeds) {
    HFONT font = DialogFont("MS Sans Serif", 96);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old_font = SelectObject(mem, font);
    const char* text = "KORVA is currently running.\nPlease exit the program before installing.";
    RECT calc{0, 0, 0, 0};
    // Two lines of 13 pixels give a height of 26, which DrawTextA returns. DT_NOPREFIX keeps any
    // '&' literal.
    EXPECT_EQ(DrawTextA(mem, text, -1, &calc, DT_CALCRECT | DT_NOPREFIX), 26);
    EXPECT_EQ(calc.bottom, 26);
    SIZE second{};
    GetTextExtentPoint32A(mem, "Please exit the program before installing.", 42, &second);
    EXPECT_EQ(calc.right, second.cx);  // the wider line

    RECT single{0, 0, 0, 0};
    // With DT_SINGLELINE the line feed does not break the text, leaving one line of 13.
    EXPECT_EQ(DrawTextA(mem, text, -1, &single, DT_CALCRECT | DT_SINGLELINE), 13);
    SelectObject(mem, old_font);
    DeleteDC(mem);

    display::Image frame = display::Image::Filled(300, 40, 0x00FFFFFF);
    const display::FrameMemory memory = frame.memory();
    HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 300, 40});
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    RECT r{0, 0, 300, 40};
    EXPECT_EQ(DrawTextA(dc, text, -1, &r, DT_LEFT | DT_NOPREFIX), 26);
    const std::vector<int> rows = InkedRows(frame, 0x00FFFFFF);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.front(), 13);
    EXPECT_GE(rows.back(), 13);  // the second line is drawn below the first
    EXPECT_LT(rows.back(), 26);
    // The stock font goes back into the DC first, so the dialog font is not selected when it is
    // deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
}

TEST(DrawText, WrapsAtWordsAndAlignsAndUnderlinesThePrefixedLetter) {
    HFONT font = DialogFont("MS Sans Serif", 96);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    SIZE word{};
    GetTextExtentPoint32A(dc, "alpha beta", 10, &word);
    // The wrap width fits exactly "alpha beta", so "gamma" moves to a second line and the height
    // becomes 26.
    RECT r{0, 0, word.cx, 0};
    EXPECT_EQ(DrawTextA(dc, "alpha beta gamma", -1, &r, DT_CALCRECT | DT_WORDBREAK), 26);

    // Right alignment puts the ink against the right edge; "&&" is one '&'.
    HBITMAP bmp = CreateBitmap(100, 13, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, 100, 13};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, "&&", -1, &all, DT_RIGHT | DT_SINGLELINE);
    SIZE amp{};
    GetTextExtentPoint32A(dc, "&", 1, &amp);
    int leftmost = 100;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 100; ++x)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) leftmost = std::min(leftmost, x);
    // Had "&&" drawn two ampersands, the ink would start about two widths from the right edge and
    // break this bound.
    EXPECT_GE(leftmost, 100 - amp.cx);

    // "&Install" underlines the I: ink on the underline row below it only.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawTextA(dc, "&Install", -1, &all, DT_LEFT | DT_SINGLELINE);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE i{};
    GetTextExtentPoint32A(dc, "I", 1, &i);
    bool under_i = false, under_rest = false;
    for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y) {
        for (int x = 0; x < i.cx; ++x) under_i |= GetPixel(dc, x, y) == RGB(0, 0, 0);
        for (int x = i.cx + 1; x < 60; ++x) under_rest |= GetPixel(dc, x, y) == RGB(0, 0, 0);
    }
    EXPECT_TRUE(under_i);
    EXPECT_FALSE(under_rest);
    // The bitmap is deselected before it is deleted, and the font is deleted only after the DC
    // that holds it is gone.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    DeleteObject(font);
}

}  // namespace
