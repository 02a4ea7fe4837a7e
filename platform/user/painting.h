// Painting as the rest of the core sees it: invalidation that keeps the
// framebuffer's bottom-to-top order, the next window that needs WM_PAINT,
// and presenting what changed. Internal to the user library.
//
// A top-level window's framebuffer holds its whole tree, painted parent
// first and then the children from the bottom of the stacking order to the
// top (so a WS_EX_TRANSPARENT child, which Windows paints after the
// siblings beneath it, comes after them here too). When an area of a window
// is invalidated, every visible window painted after it that overlaps the
// area is invalidated there too (erased and repainted), so the picture
// stays as painting the whole tree would give.
#ifndef USER_PAINTING_H
#define USER_PAINTING_H

#include "window_tree.h"

namespace user {

// Adds `client` (client coordinates; nullptr for the whole client area) to
// the window's update region, with or without erasing, and optionally its
// frame; then the overlapping windows painted after it.
void Invalidate(Window& w, const RECT* client, bool erase, bool frame);
// A window that has become visible: all of it is to be painted.
void InvalidateShown(Window& w);
// The area `rect` (in the parent's client coordinates) of `parent` shows
// what lies there now (a child was hidden, moved or destroyed).
void InvalidateExposed(Window& parent, const RECT& rect);
// The window (matching a GetMessage filter) that needs WM_PAINT next, in
// painting order; NULL when none does.
HWND NextWindowToPaint(HWND filter);
// Presents every top-level window's changed area: one present per surface.
void PresentAll();
// Calls `fn` once, right after the first frame of any window has gone to
// the display (what should not delay the first frame starts there).
void AfterFirstPresent(void (*fn)());
// Deletes the DCs still open on a top-level window that is going away.
void ReleaseSurfaceDCs(Window& top);
// DefWindowProcA's handling of WM_PAINT, WM_NCPAINT (the one-pixel black
// WS_BORDER), WM_ERASEBKGND (the class brush) and WM_ICONERASEBKGND (the
// class brush or the desktop colour).
LRESULT DefaultPaintMessage(HWND hwnd, UINT msg, WPARAM wParam);

}  // namespace user

#endif
