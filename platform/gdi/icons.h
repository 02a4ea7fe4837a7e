// Icon and cursor objects behind HICON/HCURSOR: their straight-alpha image
// and hotspot, whether they are shared, and the procedurally drawn system
// images. Internal to the gdi library.
#ifndef GDI_ICONS_H
#define GDI_ICONS_H

#include <optional>

#include "backend.h"
#include "windef.h"

namespace gdi {

// The layer's system icon size (SM_CXICON, SM_CYICON).
constexpr int kIconSize = 32;

struct IconObject {
    bool is_icon = true;
    display::CursorImage image;  // empty for the system arrow
    bool shared = false;         // resource icons (freed with their module) and system ones
    std::optional<display::SystemCursor> system;
};

// The system images: 32x32 straight-alpha ARGB.
display::CursorImage WarningIconImage();
display::CursorImage ApplicationIconImage();
display::CursorImage HandCursorImage();

}  // namespace gdi

#endif
