/*
 * Holds the message handling that the system controls share: the font handle stored in
 * window-extra slot kControlFontSlot, repaints on text or enable changes, and text drawing in that
 * font. A control's procedure passes each message it does not handle to ControlDefProc, and calls
 * DrawControlText from its own paint code.
 */
#include "control_common.h"

#include <string>

namespace user {

LRESULT ControlDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETFONT:
        // Only the handle is stored; it is not copied, and it is not deleted here.
        SetWindowLongPtrA(hwnd, kControlFontSlot, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return GetWindowLongPtrA(hwnd, kControlFontSlot);
    case WM_SETTEXT: {
        // The text is stored first, so the repaint that follows draws the new text.
        const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void DrawControlText(HWND hwnd, HDC dc, RECT rect, UINT format) {
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) return;
    // Sized one byte past the length for the terminator that GetWindowTextA writes.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(hwnd, text.data(), length + 1);
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrA(hwnd, kControlFontSlot));
    // The previous font is put back only when a font was selected, leaving the DC as it was.
    HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text.c_str(), -1, &rect, format);
    if (old_font) SelectObject(dc, old_font);
}

}  // namespace user
