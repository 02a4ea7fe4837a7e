// FreeType and fontconfig, each loaded when it is first needed rather than
// when the program starts: a window that shows no text never maps them (nor
// expat, libpng, zlib and brotli below them), text in the faces whose files
// are known by name needs FreeType alone, and a system that lacks them
// still shows pictures. The libraries are opened by their standard names
// and usual so-versions; only the headers are used at build time. Internal
// to the gdi library.
#ifndef GDI_FONT_LIBRARIES_H
#define GDI_FONT_LIBRARIES_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

namespace gdi {

#define GDI_FREETYPE_FUNCTIONS(X) \
    X(FT_Init_FreeType)           \
    X(FT_New_Memory_Face)         \
    X(FT_Done_Face)               \
    X(FT_Set_Pixel_Sizes)         \
    X(FT_Get_Sfnt_Table)          \
    X(FT_MulFix)                  \
    X(FT_Load_Char)               \
    X(FT_Render_Glyph)            \
    X(FT_GlyphSlot_Embolden)

#define GDI_FONTCONFIG_FUNCTIONS(X)   \
    X(FcConfigCreate)                 \
    X(FcConfigDestroy)                \
    X(FcConfigParseAndLoadFromMemory) \
    X(FcConfigSubstitute)             \
    X(FcDefaultSubstitute)            \
    X(FcFontSetCreate)                \
    X(FcFontSetAdd)                   \
    X(FcFontSetDestroy)               \
    X(FcFontSetMatch)                 \
    X(FcPatternCreate)                \
    X(FcPatternDestroy)               \
    X(FcPatternReference)             \
    X(FcPatternAddString)             \
    X(FcPatternAddInteger)            \
    X(FcPatternAddBool)               \
    X(FcPatternGetString)             \
    X(FcPatternGetInteger)            \
    X(FcDirCacheLoad)                 \
    X(FcDirCacheUnload)               \
    X(FcCacheCopySet)                 \
    X(FcCacheNumSubdir)               \
    X(FcCacheSubdir)                  \
    X(FcFreeTypeQueryAll)

// One pointer per function the engine calls, named as the function is.
#define GDI_FONT_POINTER(name) decltype(&::name) name = nullptr;
struct FreeTypeFunctions {
    GDI_FREETYPE_FUNCTIONS(GDI_FONT_POINTER)
};
struct FontconfigFunctions {
    GDI_FONTCONFIG_FUNCTIONS(GDI_FONT_POINTER)
};
#undef GDI_FONT_POINTER

// FreeType with every function resolved, loaded on the first call (later
// calls return the same answer); nullptr when the library or any of its
// functions is missing, in which case no font file can be used.
const FreeTypeFunctions* LoadFreeType();

// fontconfig likewise, loaded on the first call; nullptr when it or any of
// its functions is missing, in which case only the faces whose files are
// known by name can be found.
const FontconfigFunctions* LoadFontconfig();

}  // namespace gdi

#endif
