// Opening optional libraries with dlopen, all or nothing.
#include "shared_libraries.h"

#include <dlfcn.h>

#include <vector>

namespace display {
namespace {

// Closes the handles in the reverse of the order they were opened.
void CloseAll(const std::vector<void*>& handles) {
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) dlclose(*it);
}

}  // namespace

void* FindSymbol(void* handle, const char* name) { return dlsym(handle, name); }

// With an empty `sonames`, nothing is opened and `resolve` is called with an empty span.
bool LoadAll(std::span<const char* const> sonames, const std::function<bool(std::span<void* const>)>& resolve) {
    std::vector<void*> handles;
    for (const char* soname : sonames) {
        void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // Only the libraries opened before this one are closed, and the later sonames are
            // never tried.
            CloseAll(handles);
            return false;
        }
        handles.push_back(handle);
    }
    // On success the handles are not closed: only the vector goes, so the libraries stay loaded.
    if (resolve(handles)) return true;
    CloseAll(handles);
    return false;
}

}  // namespace display
