// Libraries the backend can do without, loaded when first needed rather
// than when the program starts, by their standard names and usual
// so-versions; only their headers are used at build time:
// - Xcursor (theme cursors and cursors with alpha), when a cursor is first
//   made; where it is missing the backend makes core cursors;
// - libXext's MIT-SHM client side, when a frame first goes into shared
//   memory (after the first frame, which goes out by XPutImage); where it
//   is missing frames keep going out by XPutImage.
#ifndef DISPLAY_X11_LIBRARIES_H
#define DISPLAY_X11_LIBRARIES_H

#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/XShm.h>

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

#define X11_XEXT_FUNCTIONS(X) \
    X(XShmQueryExtension)     \
    X(XShmCreateImage)        \
    X(XShmAttach)             \
    X(XShmDetach)             \
    X(XShmPutImage)

struct XextLibrary {
#define X11_POINTER(name) decltype(&::name) name = nullptr;
    X11_XEXT_FUNCTIONS(X11_POINTER)
#undef X11_POINTER
};

// As LoadXcursor, for libXext.
const XextLibrary* LoadXext();

}  // namespace display::x11

#endif
