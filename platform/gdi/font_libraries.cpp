// Opens FreeType and fontconfig with dlopen and resolves the engine's
// functions from them.
#include "font_libraries.h"

#include "shared_libraries.h"

#include <memory>

namespace gdi {
namespace {

// The so-names every distribution ships: FreeType 2 and fontconfig 2.
constexpr const char* kSonames[] = {"libfreetype.so.6", "libfontconfig.so.1"};

// Kept open for the process: fonts realised from them stay in use.
const FontLibraries* Load() {
    auto libs = std::make_unique<FontLibraries>();
    const bool loaded = display::LoadAll(kSonames, [&](std::span<void* const> handles) {
        void* const freetype = handles[0];
        void* const fontconfig = handles[1];
        bool ok = true;
#define GDI_RESOLVE_FREETYPE(name)   ok = display::Resolve(freetype, #name, &libs->name) && ok;
#define GDI_RESOLVE_FONTCONFIG(name) ok = display::Resolve(fontconfig, #name, &libs->name) && ok;
        GDI_FREETYPE_FUNCTIONS(GDI_RESOLVE_FREETYPE)
        GDI_FONTCONFIG_FUNCTIONS(GDI_RESOLVE_FONTCONFIG)
#undef GDI_RESOLVE_FREETYPE
#undef GDI_RESOLVE_FONTCONFIG
        return ok;
    });
    return loaded ? libs.release() : nullptr;
}

}  // namespace

const FontLibraries* LoadFontLibraries() {
    static const FontLibraries* const libs = Load();
    return libs;
}

}  // namespace gdi
