// Which cursor theme the cursor library may take from the server's
// resources: any X client may set Xcursor.theme there, and the library
// makes a path of it to open the theme's files. Only a theme's name is
// kept; any other value gives way to the library's default theme.
#ifndef DISPLAY_X11_CURSOR_THEME_H
#define DISPLAY_X11_CURSOR_THEME_H

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <string_view>

namespace display::x11 {

// Whether `theme` is a theme's name, which the cursor library looks up
// inside its theme folders: not empty, no "/", and not starting with "."
// (no "..", no hidden folder); a path, which could lead anywhere, is not.
bool IsCursorThemeName(std::string_view theme);

// Makes the Xcursor.theme that `*db` gives (as XGetDefault asks for it,
// which is how the cursor library reads it) the library's default theme
// where it is no theme's name; a name, or no entry, is left as it is.
void KeepCursorThemeAName(XrmDatabase* db);

}  // namespace display::x11

#endif
