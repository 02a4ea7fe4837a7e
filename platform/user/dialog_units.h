// Dialog base units and the conversion of template dialog units to pixels.
// Internal to the user library; MapDialogRect and GetDialogBaseUnits are
// the Win32 surface over it.
#ifndef USER_DIALOG_UNITS_H
#define USER_DIALOG_UNITS_H

#include "dialog_template.h"
#include "windows.h"

namespace user {

// Pixels per four horizontal dialog units (x) and per eight vertical ones (y).
struct BaseUnits {
    int x = 0;
    int y = 0;
};

// The base units of a font whose 52 letters A-Z a-z measure `letters_width`
// pixels and whose character height is `char_height`: the average letter
// width rounded, (width / 26 + 1) / 2 in integers, and the height.
BaseUnits BaseUnitsFromMetrics(int letters_width, int char_height);

// The base units of `font` as measured on the screen; NULL measures the
// system font. Falls back to the system font's units when `font` is bad.
BaseUnits MeasureBaseUnits(HFONT font);

// A template rectangle in pixels: each value converted by itself, halves
// rounded up (MulDiv), as left, top, right, bottom.
RECT DialogUnitsToPixels(BaseUnits units, int x, int y, int cx, int cy);

// The largest template font the dialog manager makes, in points (two inches).
constexpr WORD kMaxTemplatePointSize = 144;

// The font a template names: its point size at the screen's LOGPIXELSY,
// its weight, italic, charset and face. A new font the caller deletes, or
// NULL when none can be made or the point size is beyond
// kMaxTemplatePointSize.
HFONT CreateTemplateFont(const DialogFont& font);

}  // namespace user

#endif
