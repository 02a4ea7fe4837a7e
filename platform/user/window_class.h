// Window class lookup for the rest of the core. Internal to the user library.
#ifndef USER_WINDOW_CLASS_H
#define USER_WINDOW_CLASS_H

#include "window_tree.h"

namespace user {

// The class named by `name`: a string (case-insensitive), an atom from
// RegisterClass, WC_DIALOG, or a dialog template's class ordinal
// (0x0080 Button ... 0x0085 ComboBox). Registers the system classes on the
// first lookup. nullptr when there is no such class.
WindowClass* LookupClass(LPCSTR name);

}  // namespace user

#endif
