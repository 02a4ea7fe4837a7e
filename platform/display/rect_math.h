// Arithmetic on the contract's rectangles (right and bottom exclusive),
// shared by the backends.
#ifndef DISPLAY_RECT_MATH_H
#define DISPLAY_RECT_MATH_H

#include <algorithm>

#include "backend.h"

namespace display {

// The overlap of a and b; empty (see Empty) where they do not overlap.
inline Rect Intersect(Rect a, Rect b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// True when r holds no pixel.
inline bool Empty(Rect r) { return r.left >= r.right || r.top >= r.bottom; }

// True when r holds the pixel p.
inline bool Contains(Rect r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace display

#endif
