// Opens Xcursor and libXext with dlopen and resolves the backend's functions.
#include "x11_libraries.h"

#include "shared_libraries.h"

#include <memory>

namespace display::x11 {
namespace {

// Each library with every function of its table resolved; nullptr when it
// or any function is missing. Kept open for the process once loaded:
// cursors and shared images made with them stay in use.
template <typename Library>
const Library* Load(const char* soname, bool (*resolve)(void* handle, Library& library)) {
    auto library = std::make_unique<Library>();
    const char* const sonames[] = {soname};
    const bool loaded = LoadAll(sonames, [&](std::span<void* const> handles) { return resolve(handles[0], *library); });
    return loaded ? library.release() : nullptr;
}

bool ResolveXcursor(void* handle, XcursorLibrary& library) {
    bool ok = true;
#define X11_RESOLVE(name) ok = Resolve(handle, #name, &library.name) && ok;
    X11_XCURSOR_FUNCTIONS(X11_RESOLVE)
#undef X11_RESOLVE
    return ok;
}

bool ResolveXext(void* handle, XextLibrary& library) {
    bool ok = true;
#define X11_RESOLVE(name) ok = Resolve(handle, #name, &library.name) && ok;
    X11_XEXT_FUNCTIONS(X11_RESOLVE)
#undef X11_RESOLVE
    return ok;
}

}  // namespace

const XcursorLibrary* LoadXcursor() {
    static const XcursorLibrary* const library = Load<XcursorLibrary>("libXcursor.so.1", ResolveXcursor);
    return library;
}

const XextLibrary* LoadXext() {
    static const XextLibrary* const library = Load<XextLibrary>("libXext.so.6", ResolveXext);
    return library;
}

}  // namespace display::x11
