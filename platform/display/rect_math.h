// Arithmetic on the contract's rectangles (right and bottom exclusive),
// shared by the backends. The contract depends on nothing of the core, so
// it keeps this small arithmetic of its own beside the core's on RECTs
// (gdi/rect_arithmetic.h), with the same names and the same rule: every
// empty result is the all-zero rectangle.
#ifndef DISPLAY_RECT_MATH_H
#define DISPLAY_RECT_MATH_H

#include <algorithm>

#include "backend.h"

namespace display {

// True when r holds no pixel.
inline bool Empty(Rect r) { return r.left >= r.right || r.top >= r.bottom; }

// The overlap of a and b; the all-zero rectangle where it holds no pixel.
inline Rect Intersect(Rect a, Rect b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return Empty(r) ? Rect{} : r;
}

// True when r holds the pixel p.
inline bool Contains(Rect r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace display

#endif
