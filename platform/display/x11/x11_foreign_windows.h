// The look at other programs' top-level windows, whatever the window
// manager lists: every child of the root window (mapped or not, override-
// redirect or withdrawn) and, inside those that are no program's managed
// window (a window manager's frames, a virtual root), the managed clients
// they hold (the windows with WM_STATE: a manager puts it on each client
// window it frames), down to kFrameDepth levels. A window inside another
// program's window that is no managed client is that program's child
// window, not a top-level one, and is not looked at; neither are the
// windows inside a managed client. The requests for a run of windows go
// out together and their replies are collected as they come: a round trip
// per run, not per window. At most kMostWindows windows are looked at (the
// topmost of the root's children first), so a program that makes a huge or
// deep tree bounds what one look costs; real desktops stay far below both
// bounds (a few hundred windows, clients two or three levels down).
#ifndef DISPLAY_X11_FOREIGN_WINDOWS_H
#define DISPLAY_X11_FOREIGN_WINDOWS_H

#include <X11/Xlib.h>

#include <cstddef>
#include <functional>
#include <string>

namespace display::x11 {

// Levels looked at: the root's children and fifteen levels inside frames
// (a frame may wrap its client in windows of its own, and a virtual root
// holds frames).
constexpr int kFrameDepth = 16;
constexpr std::size_t kMostWindows = 65536;
// The most of a WM_CLASS value read: its instance and class names, each
// ended by a zero.
constexpr std::size_t kMostClassBytes = 4096;

// True when a top-level window whose WM_CLASS class is `class_name`
// (compared without regard to case, as window class names are) is found,
// other than the ones `own` names. `wm_state` is the WM_STATE atom.
bool ForeignWindowExists(Display* dpy, Window root, Atom wm_state, const std::string& class_name,
                         const std::function<bool(Window)>& own);

}  // namespace display::x11

#endif
