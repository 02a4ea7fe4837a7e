// The X extension libraries the backend can do without, loaded when first
// used rather than when the program starts: XRandR (the primary monitor and
// screen changes) and Xcursor (theme cursors and cursors with alpha). Each
// is opened by its standard name and usual so-version; only the headers are
// used at build time. Where one is missing the backend falls back on the
// core protocol.
#ifndef DISPLAY_X11_LIBRARIES_H
#define DISPLAY_X11_LIBRARIES_H

#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xrandr.h>

namespace display::x11 {

#define X11_XRANDR_FUNCTIONS(X) \
    X(XRRQueryExtension)        \
    X(XRRSelectInput)           \
    X(XRRUpdateConfiguration)   \
    X(XRRGetMonitors)           \
    X(XRRFreeMonitors)

#define X11_XCURSOR_FUNCTIONS(X) \
    X(XcursorImageCreate)        \
    X(XcursorImageDestroy)       \
    X(XcursorImageLoadCursor)    \
    X(XcursorLibraryLoadCursor)

// One pointer per function, named as the function is.
struct XRandrLibrary {
#define X11_POINTER(name) decltype(&::name) name = nullptr;
    X11_XRANDR_FUNCTIONS(X11_POINTER)
};
struct XcursorLibrary {
    X11_XCURSOR_FUNCTIONS(X11_POINTER)
#undef X11_POINTER
};

// The library with every function resolved, loaded on the first call (later
// calls return the same answer); nullptr when it or any function is missing.
const XRandrLibrary* LoadXRandr();
const XcursorLibrary* LoadXcursor();

}  // namespace display::x11

#endif
