// The layer's own font, for text when no font file can be used. Internal
// to the gdi library.
#ifndef GDI_FALLBACK_FONT_H
#define GDI_FALLBACK_FONT_H

#include "font_engine.h"

namespace gdi {

// The layer's own bitmap font at the whole-pixel scale nearest to lf's
// height (its cell 13 pixels high at scale 1, as the dialog font's at 96
// DPI): printable ASCII, any other character drawn as "?". Kept for the
// process; never nullptr.
RealizedFont* FallbackFont(const LOGFONTA& lf);

}  // namespace gdi

#endif
