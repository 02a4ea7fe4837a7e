// Font objects and single-line text: CreateFontIndirectA, CreateFontA,
// GetTextMetricsA, GetTextExtentPoint32A, TextOutA and ExtTextOutA.
// Creating a font only records its LOGFONTA; the font file is found and
// loaded when text is first measured or drawn with it.
#include <cstring>

#include "api_guard.h"
#include "text_run.h"

namespace {

// Looks the handle up and, when it names no DC, sets ERROR_INVALID_HANDLE so that every caller can
// simply return FALSE.
gdi::DeviceContext* DcOrFail(HDC hdc) {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    if (dc == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// Draws a run at logical (x, y) by the DC's text alignment.
BOOL Output(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, int count, const INT* dx) {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
    const gdi::Canvas c = dc->canvas();
    RECT clip = c.clip;
    if (rect != nullptr) {
        // The rectangle moved by the canvas offset into canvas coordinates for clipping, while
        // FillRect below is given the logical rectangle because it goes through the DC itself.
        const RECT r{rect->left + c.dx, rect->top + c.dy, rect->right + c.dx, rect->bottom + c.dy};
        if (options & ETO_OPAQUE) {
            // The opaque box is filled with a brush made for this call in the DC's background
            // colour and deleted right after.
            HBRUSH bk = CreateSolidBrush(dc->state.bk_color);
            FillRect(hdc, rect, bk);
            DeleteObject(bk);
        }
        // ETO_CLIPPED only narrows the DC's clip to the rectangle, so text never spills past
        // either.
        if (options & ETO_CLIPPED) clip = gdi::Intersect(clip, r);
    }
    // An empty run returns after any opaque fill and before the font is realised, so filling a box
    // with no text loads no font.
    if (count == 0) return TRUE;
    gdi::RealizedFont* font = gdi::FontOf(*dc);
    const std::u32string run = gdi::FromAnsi(text, count);
    // Per-character advances are given per byte; they apply as given when
    // every character is one byte.
    const INT* advances = dx != nullptr && run.size() == static_cast<std::size_t>(count) ? dx : nullptr;
    int width = 0;
    if (advances != nullptr) {
        // The run's width is the sum of the given advances: {7, 7, 8} gives 22.
        for (std::size_t i = 0; i < run.size(); ++i) width += advances[i];
    } else {
        width = gdi::Width(*font, run);
    }
    const gdi::FontMetrics& m = font->metrics();
    const UINT align = dc->state.text_align;
    int left = x + c.dx, top = y + c.dy;
    // TA_CENTER holds TA_RIGHT's bit, so it is tested first; with x = 100 and a width of 40,
    // centred text starts at 80 and right-aligned text at 60.
    if ((align & TA_CENTER) == TA_CENTER) {
        left -= width / 2;
    } else if (align & TA_RIGHT) {
        left -= width;
    }
    // TA_BASELINE likewise holds TA_BOTTOM's bit; either way `top` becomes the top of the cell,
    // which is where DrawRun places text.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        top -= m.ascent;
    } else if (align & TA_BOTTOM) {
        top -= m.height;
    }
    // Underline and strikeout come from the logical font and are drawn by DrawRun, not taken from
    // the realised face.
    const LOGFONTA& lf = dc->state.font->lf;
    gdi::RunStyle style;
    style.colour = dc->state.text_color;
    style.opaque = dc->state.bk_mode == OPAQUE;
    style.background = dc->state.bk_color;
    style.underline = lf.lfUnderline != 0;
    style.strikeout = lf.lfStrikeOut != 0;
    // A null `advances` makes DrawRun step by the font's own advances.
    style.advances = advances;
    gdi::DrawRun(c, clip, *font, left, top, run, style);
    return TRUE;
}

}  // namespace

extern "C" {

// The LOGFONTA is copied, and its last face byte is forced to a terminator so that reading the
// face name never runs past the array; an allocation failure becomes the out-of-memory result.
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) try {
    if (lplf == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTA lf = *lplf;
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return reinterpret_cast<HFONT>(gdi::Register(std::make_unique<gdi::FontObject>(lf)));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HFONT>(nullptr); }

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                         DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    LOGFONTA lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic != 0);
    lf.lfUnderline = static_cast<BYTE>(bUnderline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    // `lf` starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a longer face name is
    // cut short but stays terminated.
    if (pszFaceName != nullptr) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) try {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr || lptm == nullptr) return FALSE;
    gdi::RealizedFont* font = gdi::FontOf(*dc);
    const gdi::FontMetrics& m = font->metrics();
    const LOGFONTA& lf = dc->state.font->lf;
    TEXTMETRICA tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internal_leading;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = m.ave_char_width;
    tm.tmMaxCharWidth = m.max_char_width;
    // FW_DONTCARE is reported as FW_NORMAL, the weight such a font is drawn at.
    tm.tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    tm.tmDigitizedAspectX = gdi::ScreenDpi();
    tm.tmDigitizedAspectY = gdi::ScreenDpi();
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    // The low bit set means variable pitch, as Windows has it.
    tm.tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;
    // DEFAULT_CHARSET is reported as ANSI_CHARSET, the set FromAnsi decodes text with.
    tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    *lptm = tm;
    return TRUE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) try {
    gdi::DeviceContext* dc = DcOrFail(hdc);
    if (dc == nullptr) return FALSE;
    if (psizl == nullptr || c < 0 || (lpString == nullptr && c > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::RealizedFont* font = gdi::FontOf(*dc);
    // The height is the font's cell height whatever the string, as GDI reports it.
    psizl->cx = gdi::Width(*font, gdi::FromAnsi(lpString, c));
    psizl->cy = font->metrics().height;
    return TRUE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    return Output(hdc, x, y, 0, nullptr, lpString, c, nullptr);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT* lpDx) try {
    // A count above INT_MAX turns negative in the cast and is then refused by Output.
    return Output(hdc, x, y, options, lprect, lpString, static_cast<int>(c), lpDx);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

}  // extern "C"
