// The X atoms the backend uses, interned in one round trip.
#ifndef DISPLAY_X11_ATOMS_H
#define DISPLAY_X11_ATOMS_H

#include <X11/Xlib.h>

namespace display::x11 {

// One field per atom the backend uses; InternAtoms fills each from its name table, so a new field
// needs a row there too.
struct Atoms {
    Atom utf8_string;
    Atom wm_protocols;
    Atom wm_delete_window;
    Atom wm_state;
    Atom motif_wm_hints;
    Atom net_wm_name;
    Atom net_wm_icon;
    Atom net_wm_pid;
    Atom net_wm_state;
    Atom net_wm_state_modal;
    Atom net_wm_state_skip_taskbar;
    Atom net_wm_window_type;
    Atom net_wm_window_type_normal;
    Atom net_wm_window_type_dialog;
    Atom net_active_window;
    Atom net_workarea;
    Atom net_current_desktop;
    Atom net_supporting_wm_check;
};

// Interns every atom over the open connection `dpy` in one round trip.
Atoms InternAtoms(Display* dpy);

}  // namespace display::x11

#endif
