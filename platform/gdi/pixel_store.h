// Storage for 32-bit pixels that its writer fills in full: growing a
// PixelStore leaves the new pixels uninitialised instead of zero-filling
// them first (a picture is decoded straight into it, so a zero-fill would
// be one more pass over the whole picture). An explicit value, as in
// PixelStore(n, 0u), is still written. A picture-sized allocation is
// prefaulted (pixel_memory.h). Otherwise a std::vector.
#ifndef GDI_PIXEL_STORE_H
#define GDI_PIXEL_STORE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "pixel_memory.h"

namespace gdi {

template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        T* p = std::allocator<T>::allocate(n);
        display::PrefaultPixels(p, n * sizeof(T));
        return p;
    }

    // Value-initialisation (what resize() asks for) becomes
    // default-initialisation: nothing is written for a pixel.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelStore = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

}  // namespace gdi

#endif
