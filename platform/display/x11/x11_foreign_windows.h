// The look at other programs' top-level windows, whatever the window
// manager lists: every child of the root window (mapped or not, override-
// redirect or withdrawn) and, inside those that are no program's managed
// window (a window manager's frames), the windows they hold, down to
// kFrameDepth levels. The requests for a run of windows go out together
// and their replies are collected as they come: a round trip per run, not
// per window. At most kMostWindows windows are looked at (the topmost of
// the root's children first), so a program that makes a huge or deep tree
// bounds what one look costs.
#ifndef DISPLAY_X11_FOREIGN_WINDOWS_H
#define DISPLAY_X11_FOREIGN_WINDOWS_H

#include <X11/Xlib.h>

#include <cstddef>
#include <functional>
#include <string>

namespace display::x11 {

// Levels looked at: the root's children and two levels inside frames (a
// frame may wrap its client in one window of its own).
constexpr int kFrameDepth = 3;
constexpr std::size_t kMostWindows = 8192;

// True when a window whose WM_CLASS class is `class_name` (compared
// without regard to case, as window class names are) is found, other than
// the ones `own` names. `wm_state` is the WM_STATE atom.
bool ForeignWindowExists(Display* dpy, Window root, Atom wm_state, const std::string& class_name,
                         const std::function<bool(Window)>& own);

}  // namespace display::x11

#endif
