// Optional shared libraries loaded at run time, all or nothing: the
// libraries a table of functions comes from are opened by their so-names
// and every function of the table is resolved, or nothing is kept. Used
// where the layer can do without a library (fonts, theme cursors) and so
// must not need it to start.
#ifndef DISPLAY_SHARED_LIBRARIES_H
#define DISPLAY_SHARED_LIBRARIES_H

#include <functional>
#include <span>

namespace display {

// The address of `name` in the open library `handle`; null when missing.
void* FindSymbol(void* handle, const char* name);

// Resolves `name` in `handle` into `*out`, typed as the function is; false
// (and `*out` null) when the library has no such symbol.
template <typename Function>
bool Resolve(void* handle, const char* name, Function* out) {
    void* symbol = FindSymbol(handle, name);
    *out = reinterpret_cast<Function>(symbol);
    return symbol != nullptr;
}

// Opens each of `sonames` in turn (its symbols bound now, kept local) and
// then calls `resolve` with their handles, in the same order; `resolve`
// fills a table (with Resolve) and answers whether every function was
// found. True when all opened and `resolve` said so: the libraries then stay
// open for the process, as what is made with them stays in use. False when
// one does not open (the later ones are not tried) or `resolve` says false:
// every library opened is closed again, and the caller drops its table.
bool LoadAll(std::span<const char* const> sonames, const std::function<bool(std::span<void* const>)>& resolve);

}  // namespace display

#endif
