// Shows a whole image on a surface the way the core does: painted into the
// surface's frame memory, then presented. For the tests that drive a
// backend directly.
#ifndef E2E_PRESENT_IMAGE_H
#define E2E_PRESENT_IMAGE_H

#include <algorithm>

#include "backend.h"

inline void PresentImage(display::Backend& backend, display::SurfaceId surface, const display::Image& image) {
    const display::FrameMemory memory = backend.frame_memory(surface, image.width, image.height);
    if (!memory.pixels) return;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                    memory.pixels + static_cast<std::ptrdiff_t>(y) * memory.stride);
    backend.present(surface, {0, 0, image.width, image.height});
}

#endif
