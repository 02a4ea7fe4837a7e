// Prefaulting through madvise(MADV_POPULATE_WRITE), giving pages back
// through madvise(MADV_DONTNEED).
#include "pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// A block of a move: small against a picture, large against a call.
constexpr std::size_t kMoveBlock = 64 * 1024;

// The whole pages inside [p, p + bytes) to `advice`; nothing where there are none.
void AdviseWholePages(void* p, std::size_t bytes, int advice) {
    const std::uintptr_t page = PageSize();
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

}  // namespace

void MovePixels(void* to, void* from, std::size_t bytes) {
    auto* dst = static_cast<unsigned char*>(to);
    auto* src = static_cast<unsigned char*>(from);
    for (std::size_t done = 0; done < bytes;) {
        const std::size_t n = std::min(kMoveBlock, bytes - done);
        AdviseWholePages(dst + done, n, MADV_POPULATE_WRITE);
        std::memcpy(dst + done, src + done, n);
        AdviseWholePages(src + done, n, MADV_DONTNEED);
        done += n;
    }
}

void PrefaultPixels(void* p, std::size_t bytes) {
    if (p == nullptr || bytes < kMinimumBytes) return;
    // Only whole pages of the buffer: the pages at its edges may hold other
    // allocations, which populating would not change either. A refusal
    // (an old kernel) leaves the pages to fault in one by one.
    AdviseWholePages(p, bytes, MADV_POPULATE_WRITE);
}

}  // namespace display
