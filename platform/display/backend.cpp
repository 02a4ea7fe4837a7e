// Holds the one installed display backend.
#include "backend.h"

#include <cassert>

namespace display {
namespace {
Backend* g_backend = nullptr;
unsigned g_generation = 0;
}

void Install(Backend* backend) {
    g_backend = backend;
    ++g_generation;
}

Backend& Current() {
    assert(g_backend && "no display backend installed");
    return *g_backend;
}

bool Installed() { return g_backend != nullptr; }

unsigned Generation() { return g_generation; }

}  // namespace display
