// Dialog base units: measured from a font on the screen's DC, and the
// conversion of template values to pixels (MapDialogRect, GetDialogBaseUnits).
#include "dialog_units.h"

#include <algorithm>
#include <cstring>

#include "dialog_state.h"
#include "font_engine.h"

namespace user {
namespace {

// The 52 letters whose combined width MeasureBaseUnits takes; the count 52 is passed explicitly,
// so the terminating NUL is not measured.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

BaseUnits BaseUnitsFromMetrics(int letters_width, int char_height) {
    // Dividing the width of 52 letters by 26 gives twice the average letter width, so adding 1 and
    // halving rounds the average to the nearest pixel. For example, 364 px gives 14, then 7; 390
    // px gives 15, then 8.
    return {(letters_width / 26 + 1) / 2, char_height};
}

BaseUnits MeasureBaseUnits(HFONT font) {
    // A font that is no font is measured as the system font.
    HGDIOBJ measured = font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT);
    LOGFONTA lf{};
    // GetObjectA fills fewer bytes than a full LOGFONTA when the handle is not a font, so the
    // system font is measured instead.
    if (GetObjectA(measured, sizeof lf, &lf) != static_cast<int>(sizeof lf)) {
        measured = GetStockObject(SYSTEM_FONT);
        GetObjectA(measured, sizeof lf, &lf);
    }
    // The dialog faces at their usual sizes need no font opened.
    int letters_width = 0;
    int cell_height = 0;
    if (gdi::FixedDialogCell(lf, &letters_width, &cell_height)) return BaseUnitsFromMetrics(letters_width, cell_height);

    // If no DC can be made, or either measurement fails, the result is zero base units.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return {};
    HGDIOBJ old = SelectObject(dc, measured);
    SIZE extent{};
    TEXTMETRICA tm{};
    const bool measured_ok = GetTextExtentPoint32A(dc, kLetters, 52, &extent) && GetTextMetricsA(dc, &tm);
    // The previous font goes back into the DC before it is deleted, so the measured font is never
    // left selected in a dead DC.
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    if (!measured_ok) return {};
    return BaseUnitsFromMetrics(extent.cx, tm.tmHeight);
}

RECT DialogUnitsToPixels(BaseUnits units, int x, int y, int cx, int cy) {
    // MulDiv rounds, and right is left plus the converted width. With units.x 7, x 10 gives 70/4 =
    // 17.5, which becomes 18.
    const int left = MulDiv(x, units.x, 4);
    const int top = MulDiv(y, units.y, 8);
    return {left, top, left + MulDiv(cx, units.x, 4), top + MulDiv(cy, units.y, 8)};
}

HFONT CreateTemplateFont(const DialogFont& font) {
    if (font.point_size > kMaxTemplatePointSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    // Without a screen DC the size is taken at 96 dots per inch.
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) DeleteDC(dc);
    LOGFONTA lf{};
    // A negative height asks for the character height rather than the cell height. For example, 8
    // points at 96 dpi gives -MulDiv(8, 96, 72) = -11.
    lf.lfHeight = -MulDiv(font.point_size, dpi, 72);
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic ? 1 : 0;
    lf.lfCharSet = font.charset;
    // The face is cut to LF_FACESIZE - 1 bytes, so the zeroed lfFaceName stays terminated.
    const std::size_t n = std::min(font.face.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, font.face.data(), n);
    return CreateFontIndirectA(&lf);
}

}  // namespace user

extern "C" {

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    const user::DialogState* state = user::FindDialogState(hDlg);
    if (!state || !lpRect) {
        // A window with no dialog state is reported as a bad handle; a dialog with a NULL
        // rectangle is reported as a bad parameter.
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const user::BaseUnits u = state->units;
    // Each edge is converted on its own and in place, unlike DialogUnitsToPixels, which adds the
    // converted width to the left edge.
    lpRect->left = MulDiv(lpRect->left, u.x, 4);
    lpRect->right = MulDiv(lpRect->right, u.x, 4);
    lpRect->top = MulDiv(lpRect->top, u.y, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, u.y, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) {
    // These are the system font's units, not any dialog's: x in the low word, y in the high word.
    const user::BaseUnits u = user::MeasureBaseUnits(nullptr);
    return MAKELONG(u.x, u.y);
}

}  // extern "C"
