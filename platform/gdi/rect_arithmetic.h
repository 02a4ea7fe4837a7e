// The core's arithmetic on RECTs (right and bottom exclusive), the one that
// gdi's clipping and blits, user's window tree and painting and user32's
// rectangle functions share. A rectangle holds the pixel (x, y) when
// left <= x < right and top <= y < bottom; it is empty when it holds none.
// Every empty result is the all-zero rectangle, as IntersectRect gives it.
// Internal to the layer (gdi and user).
#ifndef GDI_RECT_ARITHMETIC_H
#define GDI_RECT_ARITHMETIC_H

#include "windows.h"

namespace gdi {

// The overlap of a and b; the all-zero rectangle where it holds no pixel.
RECT Intersect(const RECT& a, const RECT& b);
// The smallest rectangle holding a and b, an empty one counting for
// nothing: the other one as it is where one is empty (so b where both are).
RECT Union(const RECT& a, const RECT& b);
// True when r holds no pixel (left >= right or top >= bottom).
bool Empty(const RECT& r);
// True when r holds the pixel (x, y).
bool Contains(const RECT& r, int x, int y);
// r moved by (dx, dy).
RECT Offset(RECT r, int dx, int dy);

}  // namespace gdi

#endif
