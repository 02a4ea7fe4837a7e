// What the system controls (Static and Button) handle alike: the font kept
// in the first window-extra slot, repainting when the text or the enabled
// state changes, and drawing the window text in that font. Internal to the
// user library.
#ifndef USER_CONTROL_COMMON_H
#define USER_CONTROL_COMMON_H

#include "windows.h"

namespace user {

// The window-extra slot that holds each control's font (WM_SETFONT).
inline constexpr int kControlFontSlot = 0;

// The controls' default procedure: WM_SETFONT and WM_GETFONT through the
// font slot, WM_SETTEXT and WM_ENABLE repaint the control; everything else
// goes to DefWindowProcA.
LRESULT ControlDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Draws the control's window text into `rect` with DrawTextA's `format`, in
// the control's font and with a transparent background; the text colour is
// the caller's. Draws nothing for an empty text.
void DrawControlText(HWND hwnd, HDC dc, RECT rect, UINT format);

}  // namespace user

#endif
