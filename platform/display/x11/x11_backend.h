// Opens the X11 display backend: real windows on the X server that $DISPLAY
// names. No X type crosses this header.
#ifndef DISPLAY_X11_BACKEND_H
#define DISPLAY_X11_BACKEND_H

#include "backend.h"

#include <memory>
#include <string>

namespace display {

// Connects to the X server of $DISPLAY. On failure returns null and sets
// `*error` to one line saying why (e.g. "cannot open display \":7\"").
// The backend owns the connection: once open, losing it ends the process
// with one line on stderr and status 1; the connection's descriptor is
// close-on-exec, so started programs do not inherit it.
std::unique_ptr<Backend> OpenX11Backend(std::string* error);

}  // namespace display

#endif
