// Activation, focus and the backend surfaces of top-level windows, as the
// rest of the core uses them. Internal to the user library.
#ifndef USER_WINDOW_STATE_H
#define USER_WINDOW_STATE_H

#include "window_tree.h"

namespace user {

// Makes `top` (a top-level window) the active window: WM_NCACTIVATE and
// WM_ACTIVATE to the window losing activation and to `top`, which goes to
// the top of the stacking order; asks the display for the keyboard focus.
void Activate(HWND top);
// The program lost activation to another one: nothing is active, nothing
// has the focus.
void Deactivate();
// Activates the window that should follow `leaving` (its owner, else the
// topmost visible enabled top-level window), or none.
void ActivateNext(HWND leaving);
// For a disabled window that is to be activated: the enabled window it owns
// (a modal box) that should be activated instead; `top` itself otherwise.
HWND ActivationTarget(HWND top);
// Moves a window to the top of its siblings (a top-level window also lifts
// the windows it owns above itself).
void BringToTop(Window& w);

// Creates the top-level window's surface if needed and makes the backend
// show or hide it as the window's state says (hidden while minimised).
void SyncSurface(Window& top);
void DestroySurface(Window& top);
// True when `hwnd` is a top-level window that should be on the display
// (shown, not minimised) but has no surface: the display refused it. Its
// creation then fails (CreateWindowExA, the dialog functions).
bool SurfaceRefused(HWND hwnd);
void UpdateSurfaceTitle(Window& top);
void UpdateSurfaceIcons(Window& top);
void UpdateSurfaceBounds(Window& top);
// The desktop minimised or restored the top-level window's surface itself:
// the window's minimised state follows (WM_SIZE tells it), without asking
// the backend to show or hide what the desktop already did; restored, the
// window is painted anew.
void FollowDesktopMinimised(Window& top, bool minimised);

// Hides a window without messages (ShowWindow's and DestroyWindow's part).
void HideWindow(Window& w);
// Clears what points at a window going away or hidden: focus, capture.
void ForgetFocusIn(Window& w);

}  // namespace user

#endif
