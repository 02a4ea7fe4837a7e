// Choosing the display backend: one table of the backends this build has,
// each with its name and its open function, in the order they are tried.
// A new backend is a new folder, its library linked here and one row of
// the table (bootstrap.cpp); the dummy backend's header lists every edit.
#ifndef DISPLAY_BOOTSTRAP_H
#define DISPLAY_BOOTSTRAP_H

#include "backend.h"

#include <memory>
#include <span>
#include <string>

namespace display {

struct BackendBootstrap {
    const char* name;
    // Opens the backend; on failure returns null and sets `*error` to one
    // line saying why.
    std::unique_ptr<Backend> (*open)(std::string* error);
    // Tried only when the setting names it (a backend that shows nothing,
    // such as the dummy, must never be taken for want of a display).
    bool on_demand;
};

// The table, in the order the backends are tried.
std::span<const BackendBootstrap> Bootstraps();

// Opens a backend. `setting` is the layer's setting WINLAYER_DISPLAY: where
// it names a backend, only that one is tried; where it is empty, each
// backend that is not on demand is tried in the table's order and the first
// that opens is taken. On failure returns null and sets `*error` to one
// line: the reason of the one backend tried, or each tried backend's name
// and reason, or that the setting names no backend of this build.
std::unique_ptr<Backend> OpenBackend(const std::string& setting, std::string* error);

}  // namespace display

#endif
