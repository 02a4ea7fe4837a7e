// The "Button" control's window procedure (push buttons) and the size of
// its window extra bytes. Internal to the user library.
#ifndef USER_BUTTON_CONTROL_H
#define USER_BUTTON_CONTROL_H

#include "windows.h"

namespace user {

// Two pointer-sized slots: the font and the state bits.
inline constexpr int kButtonWindowExtra = 2 * static_cast<int>(sizeof(LONG_PTR));

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace user

#endif
