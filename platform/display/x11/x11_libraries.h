// Xcursor (theme cursors and cursors with alpha), which the backend can do
// without: loaded when a cursor is first made rather than when the program
// starts, by its standard name and usual so-version; only its header is
// used at build time. Where it is missing the backend makes core cursors.
#ifndef DISPLAY_X11_LIBRARIES_H
#define DISPLAY_X11_LIBRARIES_H

#include <X11/Xcursor/Xcursor.h>

namespace display::x11 {

#define X11_XCURSOR_FUNCTIONS(X) \
    X(XcursorImageCreate)        \
    X(XcursorImageDestroy)       \
    X(XcursorImageLoadCursor)    \
    X(XcursorLibraryLoadCursor)

// One pointer per function, named as the function is.
struct XcursorLibrary {
#define X11_POINTER(name) decltype(&::name) name = nullptr;
    X11_XCURSOR_FUNCTIONS(X11_POINTER)
#undef X11_POINTER
};

// The library with every function resolved, loaded on the first call (later
// calls return the same answer); nullptr when it or any function is missing.
const XcursorLibrary* LoadXcursor();

}  // namespace display::x11

#endif
