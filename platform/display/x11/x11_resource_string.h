// The server's resource string (RESOURCE_MANAGER, which any X client may
// set) read without the resource manager: the one value the backend needs
// is looked up here, and no line of it can make the process open a file.
#ifndef DISPLAY_X11_RESOURCE_STRING_H
#define DISPLAY_X11_RESOURCE_STRING_H

#include <optional>
#include <string>
#include <string_view>

namespace display::x11 {

// The value of Xft.dpi (class Xft.Dpi) as a number, chosen among the
// matching entries as the X resource manager chooses (a name before a
// class before "?", a named level before a skipped one, a tight binding
// before a loose one; the later of two equal entries); nothing when no
// entry matches or its value does not start with a number. Lines that
// begin with "#" (directives such as #include) and "!" (comments) are
// skipped.
std::optional<double> XftDpiOf(std::string_view resources);

// `resources` without its directive lines, so that handing it to the
// resource manager (as libraries do through XGetDefault) opens no file.
std::string WithoutDirectives(std::string_view resources);

}  // namespace display::x11

#endif
