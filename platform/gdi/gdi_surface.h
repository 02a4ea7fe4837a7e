// The gdi library's contract with the user layer: device contexts that
// paint into a top-level window's framebuffer, the images of icons and
// cursors for the display backend, and live object counts.
//
// All of it runs on the one GUI thread. Handles passed in are checked: a
// bad handle gives false / has no effect, as the Win32 calls around it do.
#ifndef GDI_SURFACE_H
#define GDI_SURFACE_H

#include <cstddef>

#include "backend.h"
#include "windef.h"

namespace gdi {

// A DC drawing into `target` (a top-level window's frame memory, pixels
// 0x00RRGGBB: what is copied there loses any high byte), logical (0,0) at
// `origin` in target pixels, all output clipped to `clip` (target pixels)
// and to the target's bounds. The DC reads `*target` at each use, so the
// owner may point it at moved memory; `target` must outlive the DC.
// DeleteDC frees it; GetObjectType gives OBJ_DC.
HDC CreateSurfaceDC(const display::FrameMemory* target, POINT origin, RECT clip);

// Changes origin and clip of a DC from CreateSurfaceDC (the painting code
// reuses one DC per paint). Also drops any clip narrowed by
// IntersectClipRect and the SaveDC stack. False for any
// other handle.
bool SetSurfaceArea(HDC dc, POINT origin, RECT clip);

// The ARGB image (straight alpha) and hotspot of an icon or cursor from
// LoadIconA, LoadCursorA or CreateIconIndirect, system icons and the system
// hand cursor included; false for the system arrow (see below) or a bad handle.
bool GetIconImage(HICON icon, display::CursorImage* out);

// True when `cursor` is a cursor the backend draws from the desktop's theme
// (LoadCursorA(NULL, IDC_ARROW)), giving which.
bool GetSystemCursorKind(HCURSOR cursor, display::SystemCursor* out);

// Live counts for GetGuiResources: GDI objects (bitmaps, brushes, fonts,
// DCs; not stock objects), and icons/cursors created by CreateIconIndirect
// (shared resource and system icons are not counted: they are never freed).
std::size_t LiveGdiObjectCount();
std::size_t LiveIconCount();

}  // namespace gdi

#endif
