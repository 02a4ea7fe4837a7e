// The check of the cursor theme named by the server's resources.
#include "x11_cursor_theme.h"

#include <string>

namespace display::x11 {

bool IsCursorThemeName(std::string_view theme) {
    return !theme.empty() && theme.front() != '.' && theme.find('/') == std::string_view::npos;
}

void KeepCursorThemeAName(XrmDatabase* db) {
    // The query XGetDefault(dpy, "Xcursor", "theme") makes.
    XrmName names[] = {XrmStringToName("Xcursor"), XrmStringToName("theme"), NULLQUARK};
    XrmClass classes[] = {XrmStringToClass("Program"), XrmStringToClass("Name"), NULLQUARK};
    XrmRepresentation type = NULLQUARK;
    XrmValue value{};
    if (!XrmQGetResource(*db, names, classes, &type, &value) || value.addr == nullptr) return;
    // The value's text ends at its first zero, as the library reads it.
    if (IsCursorThemeName(std::string(value.addr))) return;
    // The fully named entry comes before any other that matches. "default"
    // is the theme the library takes where none is named.
    XrmPutStringResource(db, "Xcursor.theme", "default");
}

}  // namespace display::x11
