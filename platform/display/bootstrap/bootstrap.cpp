// The table of display backends and the choice among them.
#include "bootstrap.h"

#include "dummy_backend.h"
#include "x11_backend.h"

namespace display {
namespace {

// Order matters: with no setting, rows are tried top down and the first that opens wins, while the
// dummy is on demand and so is opened only when named.
const BackendBootstrap kBootstraps[] = {
    {"x11", OpenX11Backend, false},
    {"dummy", OpenDummyBackend, true},
};

}  // namespace

std::span<const BackendBootstrap> Bootstraps() { return kBootstraps; }

std::unique_ptr<Backend> OpenBackend(const std::string& setting, std::string* error) {
    if (!setting.empty()) {
        std::string known;
        for (const BackendBootstrap& b : kBootstraps) {
            // A named setting must match a row's name exactly; the first match is opened and its
            // own error, if any, stands, with no fallback to another row.
            if (setting == b.name) return b.open(error);
            known += (known.empty() ? "" : ", ") + std::string(b.name);
        }
        *error = "WINLAYER_DISPLAY names no display backend: \"" + setting + "\" (there are: " + known + ")";
        return nullptr;
    }
    std::string reasons;
    int tried = 0;
    std::string first;
    for (const BackendBootstrap& b : kBootstraps) {
        if (b.on_demand) continue;
        std::string why;
        if (std::unique_ptr<Backend> backend = b.open(&why)) return backend;
        // With one row tried its reason stands alone, so x11 failing by itself reports just x11's
        // line; with two or more, each name and reason are joined with "; ".
        if (tried++ == 0) first = why;
        reasons += (reasons.empty() ? "" : "; ") + std::string(b.name) + ": " + why;
    }
    *error = tried == 1   ? first
             : tried == 0 ? "this build has no display backend"
                          : "no display backend opened (" + reasons + ")";
    return nullptr;
}

}  // namespace display
