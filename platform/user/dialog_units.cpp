// Dialog base units: measured from a font on the screen's DC, and the
// conversion of template values to pixels (MapDialogRect, GetDialogBaseUnits).
#include "dialog_units.h"

#include <algorithm>
#include <cstring>

#include "dialog_state.h"

namespace user {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

BaseUnits BaseUnitsFromMetrics(int letters_width, int char_height) {
    return {(letters_width / 26 + 1) / 2, char_height};
}

BaseUnits MeasureBaseUnits(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return {};
    HGDIOBJ measured = font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT);
    HGDIOBJ old = SelectObject(dc, measured);
    if (!old && font) old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    TEXTMETRICA tm{};
    const bool measured_ok = GetTextExtentPoint32A(dc, kLetters, 52, &extent) && GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    if (!measured_ok) return {};
    return BaseUnitsFromMetrics(extent.cx, tm.tmHeight);
}

RECT DialogUnitsToPixels(BaseUnits units, int x, int y, int cx, int cy) {
    const int left = MulDiv(x, units.x, 4);
    const int top = MulDiv(y, units.y, 8);
    return {left, top, left + MulDiv(cx, units.x, 4), top + MulDiv(cy, units.y, 8)};
}

HFONT CreateTemplateFont(const DialogFont& font) {
    HDC dc = CreateCompatibleDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) DeleteDC(dc);
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(font.point_size, dpi, 72);
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic ? 1 : 0;
    lf.lfCharSet = font.charset;
    const std::size_t n = std::min(font.face.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, font.face.data(), n);
    return CreateFontIndirectA(&lf);
}

}  // namespace user

extern "C" {

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    const user::DialogState* state = user::FindDialogState(hDlg);
    if (!state || !lpRect) {
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const user::BaseUnits u = state->units;
    lpRect->left = MulDiv(lpRect->left, u.x, 4);
    lpRect->right = MulDiv(lpRect->right, u.x, 4);
    lpRect->top = MulDiv(lpRect->top, u.y, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, u.y, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) {
    const user::BaseUnits u = user::MeasureBaseUnits(nullptr);
    return MAKELONG(u.x, u.y);
}

}  // extern "C"
