// The "Static" control's window procedure and the size of its window extra
// bytes. Internal to the user library; RegisterSystemClasses registers it.
#ifndef USER_STATIC_CONTROL_H
#define USER_STATIC_CONTROL_H

#include "windows.h"

namespace user {

// Three pointer-sized slots: the font, the image shown, the image the
// control loaded itself (the only one it may delete).
inline constexpr int kStaticWindowExtra = 3 * static_cast<int>(sizeof(LONG_PTR));

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace user

#endif
