// The core's rectangle arithmetic.
#include "rect_arithmetic.h"

#include <algorithm>

namespace gdi {

RECT Intersect(const RECT& a, const RECT& b) {
    // The larger left and top with the smaller right and bottom: {0,0,10,10} and {20,0,30,10} give
    // {20,0,10,10}, whose left lies past its right.
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return Empty(r) ? RECT{} : r;
}

RECT Union(const RECT& a, const RECT& b) {
    // An empty rectangle's coordinates are ignored, so Union({5,5,5,5}, b) is b, not b stretched
    // out to take in (5, 5).
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

RECT Offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace gdi
