// Fonts realised with FreeType: the Windows face names the layer knows
// mapped to free substitutes, the cell metrics GDI reports, and
// anti-aliased glyph images. Nothing starts until the first font is
// realised (the first measurement or drawing of text): creating a font
// object costs nothing. Internal to the layer: gdi's, and the dialog
// manager's for the cell of a dialog's font.
#ifndef GDI_FONT_ENGINE_H
#define GDI_FONT_ENGINE_H

#include <cstdint>
#include <string>
#include <vector>

#include "wingdi.h"

namespace gdi {

struct FontMetrics {
    int height = 0;  // ascent + descent: the line height GDI reports
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;
    int underline_offset = 0;  // below the baseline
    int underline_thickness = 1;
    int strikeout_offset = 0;  // above the baseline
};

// A glyph's 8-bit coverage image, placed relative to the pen on the baseline.
struct GlyphImage {
    int advance = 0;
    int left = 0;  // from the pen to the image's left edge
    int top = 0;   // from the baseline up to the image's top edge
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

class RealizedFont {
public:
    virtual ~RealizedFont() = default;
    virtual const FontMetrics& metrics() const = 0;
    // Control characters have no advance and no image.
    virtual const GlyphImage& glyph(char32_t ch) = 0;
    // The glyph's advance: glyph(ch).advance.
    virtual int advance(char32_t ch) = 0;
};

// The realised font for `lf` (heights in pixels, as in MM_TEXT), cached for
// the process, from the file KnownFontFile names where that file holds the
// face asked for, else from the file MatchedFontFile gives. Where there is
// no usable font file or it cannot be read, or FreeType is missing, the
// layer's own bitmap font (fallback_font.h). Loads and starts FreeType on
// first use, and fontconfig only when a face is matched; never nullptr.
RealizedFont* Realize(const LOGFONTA& lf);

// The file of lf's substitute face in lf's style where the system's font
// folder holds it under the name its package gives it, and no other file
// has that name: then it is the file fontconfig matches for it (fontconfig
// is not asked). Empty for other faces and where there is no such file, or
// more than one.
std::string KnownFontFile(const LOGFONTA& lf);

// The font file and face index fontconfig matches for lf's face and style
// among the fonts of the system's font folder; false where fontconfig is
// missing or matches nothing.
bool MatchedFontFile(const LOGFONTA& lf, std::string* file, int* index);

// The width of the letters A-Z a-z and the cell height of a dialog face at
// one of the sizes whose cells are fixed (the dialog font at the DPIs the
// layer models), without opening any font; false for any other font. The
// values are those the engine measures for the same font.
bool FixedDialogCell(const LOGFONTA& lf, int* letters_width, int* cell_height);

// True once the engine has started (for tests of lazy start-up).
bool FontEngineStarted();

}  // namespace gdi

#endif
