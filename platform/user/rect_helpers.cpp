// The rectangle helpers of user32, made of the core's rectangle arithmetic
// (rect_arithmetic.h).
#include "rect_arithmetic.h"

extern "C" {

// A null rectangle contains no point.
BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) { return lprc && gdi::Contains(*lprc, pt.x, pt.y); }

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc) return FALSE;
    *lprc = {xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    // A negative dx or dy shrinks the rectangle instead.
    lprc->left -= dx;
    lprc->top -= dy;
    lprc->right += dx;
    lprc->bottom += dy;
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    *lprc = gdi::Offset(*lprc, dx, dy);
    return TRUE;
}

// A null rectangle counts as empty.
BOOL WINAPI IsRectEmpty(const RECT* lprc) { return !lprc || gdi::Empty(*lprc); }

BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    *lprcDst = gdi::Intersect(*lprcSrc1, *lprcSrc2);
    // The overlap is written even when empty, and the result then reports FALSE.
    return !gdi::Empty(*lprcDst);
}

BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    *lprcDst = gdi::Union(*lprcSrc1, *lprcSrc2);
    // An empty union is written back as the all-zero rectangle before FALSE is returned.
    if (gdi::Empty(*lprcDst)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2) {
    // Null on either side compares unequal.
    return lprc1 && lprc2 && lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}

}  // extern "C"
