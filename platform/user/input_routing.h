// Input from the display into the message queue, as Windows routes it:
// pointer events are queued as they arrive and, each when it is taken from
// the queue, hit-tested through the window tree (WM_NCHITTEST,
// HTTRANSPARENT passing to the window beneath), announced with
// WM_SETCURSOR and made a client or non-client mouse message; so the
// pointer shape set for one message is in place before that message is
// handled, and the next message's WM_SETCURSOR comes after it. Keys go to
// the focus window; close requests, activation and the minimised state
// come from the desktop. Internal to the user library.
#ifndef USER_INPUT_ROUTING_H
#define USER_INPUT_ROUTING_H

#include "input_event.h"
#include "windows.h"

namespace user {

// Sees each key event from the display before it is routed and eats it by
// answering true: it then changes no key state and reaches no window. The
// accessibility bridge offers keys to assistive technologies so, as the
// desktop's toolkits do. One filter at a time; nullptr ends it.
using KeyFilter = bool (*)(const display::InputEvent& key);
void SetKeyFilter(KeyFilter filter);

// Sleeps in the display's wait, then routes what it delivered.
void WaitForInput();
// Routes a queued pointer event as it is taken from the queue. On entry
// `msg` holds the top-level window under the pointer as hwnd, the client
// mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN ...), the key flags as
// wParam and the screen point as pt; on a true return it is the message of
// the window that takes the mouse. False when no window takes it (a
// disabled window, a point over no window, a click eaten by activation).
bool RoutePointer(MSG* msg);
// The window that takes the mouse at `screen` within the top-level window
// `top` (visible, enabled, not answering HTTRANSPARENT), with its hit code;
// NULL when none does.
HWND HitTestAt(HWND top, POINT screen, int* hit);
// Asks for a fresh mouse move where the pointer is: a window was shown,
// hidden, destroyed, moved or sized, so what lies under the pointer may
// have changed. As on the platform, the window under the pointer then gets
// a mouse message (with its WM_SETCURSOR) even where it stays the same
// window, once the queue has no other input before it.
void RequestMouseMove();
// Queues the move RequestMouseMove asked for, once: at the pointer's last
// known place, for the topmost of our visible top-level windows there.
// Nothing when none was asked for, before the pointer was first seen over
// one of our windows, or where none of them is under it.
void QueueRequestedMouseMove();
// Forgets which keys are down (toggle states stay): while none of our
// windows is active, key releases go to other windows and never reach us,
// so a key held then must not make its next press look auto-repeated.
void ForgetPressedKeys();

}  // namespace user

#endif
