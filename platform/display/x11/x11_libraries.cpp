// Opens Xcursor with dlopen and resolves the backend's functions.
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

// Kept open for the process once loaded: cursors made with it stay in use.
const XcursorLibrary* Load() {
    void* handle = dlopen("libXcursor.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto* library = new XcursorLibrary;
    bool ok = true;
#define X11_RESOLVE(name) ok = Resolve(handle, #name, &library->name) && ok;
    X11_XCURSOR_FUNCTIONS(X11_RESOLVE)
#undef X11_RESOLVE
    if (!ok) {
        delete library;
        dlclose(handle);
        return nullptr;
    }
    return library;
}

}  // namespace

const XcursorLibrary* LoadXcursor() {
    static const XcursorLibrary* const library = Load();
    return library;
}

}  // namespace display::x11
