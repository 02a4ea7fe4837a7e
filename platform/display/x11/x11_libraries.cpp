// Opens XRandR and Xcursor with dlopen and resolves the backend's functions.
#include "x11_libraries.h"

#include <dlfcn.h>

namespace display::x11 {
namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function* out) {
    void* symbol = dlsym(library, name);
    *out = reinterpret_cast<Function>(symbol);
    return symbol != nullptr;
}

// Kept open for the process once loaded: cursors and event handling made
// with them stay in use.
template <typename Library, typename ResolveAll>
const Library* Load(const char* soname, ResolveAll resolve_all) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto* library = new Library;
    if (!resolve_all(handle, *library)) {
        delete library;
        dlclose(handle);
        return nullptr;
    }
    return library;
}

}  // namespace

const XRandrLibrary* LoadXRandr() {
    static const XRandrLibrary* const library =
        Load<XRandrLibrary>("libXrandr.so.2", [](void* handle, XRandrLibrary& l) {
            bool ok = true;
#define X11_RESOLVE(name) ok = Resolve(handle, #name, &l.name) && ok;
            X11_XRANDR_FUNCTIONS(X11_RESOLVE)
            return ok;
        });
    return library;
}

const XcursorLibrary* LoadXcursor() {
    static const XcursorLibrary* const library =
        Load<XcursorLibrary>("libXcursor.so.1", [](void* handle, XcursorLibrary& l) {
            bool ok = true;
            X11_XCURSOR_FUNCTIONS(X11_RESOLVE)
#undef X11_RESOLVE
            return ok;
        });
    return library;
}

}  // namespace display::x11
