// Opens FreeType and fontconfig with dlopen and resolves the engine's
// functions from them.
#include "font_libraries.h"

#include "shared_libraries.h"

#include <memory>

namespace gdi {
namespace {

// Each function of a table resolved from the library `handle`; false when
// any is missing.
#define GDI_RESOLVE(name) ok = display::Resolve(handle, #name, &table.name) && ok;
bool ResolveFreeType(void* handle, FreeTypeFunctions& table) {
    bool ok = true;
    GDI_FREETYPE_FUNCTIONS(GDI_RESOLVE)
    return ok;
}
bool ResolveFontconfig(void* handle, FontconfigFunctions& table) {
    bool ok = true;
    GDI_FONTCONFIG_FUNCTIONS(GDI_RESOLVE)
    return ok;
}
#undef GDI_RESOLVE

// The table of the functions of the library `soname` (FreeType 2 and
// fontconfig 2 have had these so-names on every distribution); nullptr
// when the library does not open or a function is missing. Kept open for
// the process: fonts realised from it stay in use.
template <typename Table>
const Table* Load(const char* soname, bool (*resolve)(void*, Table&)) {
    auto table = std::make_unique<Table>();
    const char* const sonames[] = {soname};
    const bool loaded =
        display::LoadAll(sonames, [&](std::span<void* const> handles) { return resolve(handles[0], *table); });
    return loaded ? table.release() : nullptr;
}

}  // namespace

const FreeTypeFunctions* LoadFreeType() {
    static const FreeTypeFunctions* const functions = Load("libfreetype.so.6", ResolveFreeType);
    return functions;
}

const FontconfigFunctions* LoadFontconfig() {
    static const FontconfigFunctions* const functions = Load("libfontconfig.so.1", ResolveFontconfig);
    return functions;
}

}  // namespace gdi
