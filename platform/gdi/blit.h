// The one pixel-transfer routine behind BitBlt, StretchBlt, PatBlt,
// StretchDIBits, FillRect and FrameRect. Internal to the gdi library.
#ifndef GDI_BLIT_H
#define GDI_BLIT_H

#include "dc.h"

namespace gdi {

// A readable source image, rows `stride` pixels apart (negative: bottom-up).
// Where `picture` is set, the source is that picture, not decoded yet
// (`top` is null): a copy of whole runs of its rows decodes them straight
// into the destination, any other operation decodes the picture first.
struct Raster {
    const std::uint32_t* top = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    Bitmap* picture = nullptr;
    const std::uint32_t* row(int y) const { return top + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Applies `rop` to the device rectangle `dest` of `dst` (clipped to its
// clip; a negative extent mirrors), reading `src` (may be null when the
// operation needs none) from the source rectangle in source pixels, nearest
// neighbour, and the solid `brush` as pattern. Source pixels outside `src`
// leave the destination alone. False when the operation needs a source and
// none is given, or a picture source cannot be decoded (no memory).
bool Transfer(const Canvas& dst, RECT dest, const Raster* src, int src_x, int src_y, int src_w, int src_h, DWORD rop,
              const Brush* brush);

// The brush FillRect and FrameRect take: a brush handle, or a system colour
// index + 1 as window classes give one. Null for anything else.
Brush* BrushFromArgument(HBRUSH hbr);

}  // namespace gdi

#endif
