// Holds the one installed display backend.
#include "backend.h"

#include <cassert>

namespace display {
namespace {
Backend* g_backend = nullptr;
}

void Install(Backend* backend) { g_backend = backend; }

Backend& Current() {
    assert(g_backend && "no display backend installed");
    return *g_backend;
}

bool Installed() { return g_backend != nullptr; }

}  // namespace display
