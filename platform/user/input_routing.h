// Input from the display into the message queue, as Windows routes it:
// pointer events are hit-tested through the window tree (WM_NCHITTEST,
// HTTRANSPARENT passing to the window beneath), announced with
// WM_SETCURSOR and queued as client or non-client mouse messages; keys go
// to the focus window; close requests and activation come from the
// desktop. Internal to the user library.
#ifndef USER_INPUT_ROUTING_H
#define USER_INPUT_ROUTING_H

#include "windows.h"

namespace user {

// Sleeps in the display's wait, then routes what it delivered.
void WaitForInput();
// The window that takes the mouse at `screen` within the top-level window
// `top` (visible, enabled, not answering HTTRANSPARENT), with its hit code;
// NULL when none does.
HWND HitTestAt(HWND top, POINT screen, int* hit);
// Forgets which keys are down (toggle states stay): while none of our
// windows is active, key releases go to other windows and never reach us,
// so a key held then must not make its next press look auto-repeated.
void ForgetPressedKeys();

}  // namespace user

#endif
