// Prefaulting through madvise(MADV_POPULATE_WRITE).
#include "pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Linux 5.14's value, for the headers of systems older than it (the
// portable build's); their kernels refuse it, which is handled below.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace display {
namespace {

// Below this a buffer faults in few pages: the call would cost about as
// much as it saves.
constexpr std::size_t kMinimumBytes = 256 * 1024;

std::uintptr_t PageSize() {
    static const std::uintptr_t size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

void PrefaultPixels(void* p, std::size_t bytes) {
    if (p == nullptr || bytes < kMinimumBytes) return;
    const std::uintptr_t page = PageSize();
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
    if (end <= begin) return;
    // Only whole pages of the buffer: the pages at its edges may hold other
    // allocations, which populating would not change either. A refusal
    // (an old kernel) leaves the pages to fault in one by one.
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace display
