// Opens FreeType and fontconfig with dlopen and resolves the engine's
// functions from them.
#include "font_libraries.h"

#include <dlfcn.h>

namespace gdi {
namespace {

// The so-names every distribution ships: FreeType 2 and fontconfig 2.
constexpr const char* kFreeType = "libfreetype.so.6";
constexpr const char* kFontconfig = "libfontconfig.so.1";

template <typename Function>
bool Resolve(void* library, const char* name, Function* out) {
    void* symbol = dlsym(library, name);
    *out = reinterpret_cast<Function>(symbol);
    return symbol != nullptr;
}

FontLibraries* Load() {
    // Kept open for the process: fonts realised from them stay in use.
    void* freetype = dlopen(kFreeType, RTLD_NOW | RTLD_LOCAL);
    void* fontconfig = freetype ? dlopen(kFontconfig, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!fontconfig) {
        if (freetype) dlclose(freetype);
        return nullptr;
    }
    auto* libs = new FontLibraries;
    bool ok = true;
#define GDI_RESOLVE_FREETYPE(name) ok = Resolve(freetype, #name, &libs->name) && ok;
#define GDI_RESOLVE_FONTCONFIG(name) ok = Resolve(fontconfig, #name, &libs->name) && ok;
    GDI_FREETYPE_FUNCTIONS(GDI_RESOLVE_FREETYPE)
    GDI_FONTCONFIG_FUNCTIONS(GDI_RESOLVE_FONTCONFIG)
#undef GDI_RESOLVE_FREETYPE
#undef GDI_RESOLVE_FONTCONFIG
    if (!ok) {
        delete libs;
        dlclose(fontconfig);
        dlclose(freetype);
        return nullptr;
    }
    return libs;
}

}  // namespace

const FontLibraries* LoadFontLibraries() {
    static const FontLibraries* const libs = Load();
    return libs;
}

}  // namespace gdi
