// Holds the one installed display backend; makes filled images.
#include "backend.h"

#include <cassert>

#include "pixel_memory.h"

namespace display {
namespace {
// The installed backend, not owned here; null until the first Install.
Backend* g_backend = nullptr;
unsigned g_generation = 0;
}  // namespace

void Install(Backend* backend) {
    g_backend = backend;
    // Bumped on every call, even for an address installed before, so the first Install makes
    // Generation() 1 and each reinstall reads as new.
    ++g_generation;
}

Backend& Current() {
    assert(g_backend && "no display backend installed");
    return *g_backend;
}

bool Installed() { return g_backend != nullptr; }

unsigned Generation() { return g_generation; }

Image Image::Filled(int w, int h, std::uint32_t fill) {
    // Multiplied as size_t, not int, so a large w by h cannot overflow before it sizes the reserve
    // and the byte count below.
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    Image image{w, h, {}};
    image.pixels.reserve(count);
    PrefaultPixels(image.pixels.data(), count * sizeof(std::uint32_t));
    image.pixels.assign(count, fill);
    return image;
}

}  // namespace display
