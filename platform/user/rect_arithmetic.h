// The core's arithmetic on RECTs (right and bottom exclusive), the one the
// window tree, painting and user32's rectangle functions share. An empty
// result is the all-zero rectangle, as IntersectRect gives it. Internal to
// the user library.
#ifndef USER_RECT_ARITHMETIC_H
#define USER_RECT_ARITHMETIC_H

#include "windows.h"

namespace user {

// The overlap of a and b; the all-zero rectangle where it holds no pixel.
RECT Intersect(const RECT& a, const RECT& b);
// The smallest rectangle holding a and b, an empty one counting for
// nothing: the other one as it is where one is empty (so b where both are).
RECT Union(const RECT& a, const RECT& b);
// True when r holds no pixel (left >= right or top >= bottom).
bool Empty(const RECT& r);
// r moved by (dx, dy).
RECT Offset(RECT r, int dx, int dy);

}  // namespace user

#endif
