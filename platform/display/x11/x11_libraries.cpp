// Opens Xcursor with dlopen and resolves the backend's functions.
#include "x11_libraries.h"

#include "shared_libraries.h"

#include <memory>

namespace display::x11 {
namespace {

// Kept open for the process once loaded: cursors made with it stay in use.
const XcursorLibrary* Load() {
    auto library = std::make_unique<XcursorLibrary>();
    const char* const sonames[] = {"libXcursor.so.1"};
    const bool loaded = LoadAll(sonames, [&](std::span<void* const> handles) {
        bool ok = true;
#define X11_RESOLVE(name) ok = Resolve(handles[0], #name, &library->name) && ok;
        X11_XCURSOR_FUNCTIONS(X11_RESOLVE)
#undef X11_RESOLVE
        return ok;
    });
    return loaded ? library.release() : nullptr;
}

}  // namespace

const XcursorLibrary* LoadXcursor() {
    static const XcursorLibrary* const library = Load();
    return library;
}

}  // namespace display::x11
