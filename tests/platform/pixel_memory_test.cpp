// Prefaulting a pixel buffer makes its whole pages present and leaves
// every byte as it was, also the bytes of the pages it shares at its edges.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "pixel_memory.h"

namespace {

// How many of the `pages` pages from `base` are resident.
std::size_t Resident(void* base, std::size_t pages) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in(pages);
    if (mincore(base, pages * page, in.data()) != 0) return 0;
    std::size_t n = 0;
    for (unsigned char c : in) n += c & 1u;
    return n;
}

TEST(PixelMemory, PrefaultingMakesTheBuffersPagesPresentAndKeepsItsBytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = 256;  // a picture and more
    void* raw = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(raw, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(raw);
    // Bytes on the first and last page, outside the buffer, and inside it.
    bytes[0] = 0x11;
    bytes[pages * page - 1] = 0x22;
    bytes[5 * page + 7] = 0x33;
    ASSERT_EQ(Resident(raw, pages), 3u);
    if (madvise(bytes + page, page, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
        GTEST_SKIP() << "this kernel cannot prefault (before Linux 5.14)";

    // The buffer starts and ends inside a page, as a malloc'd one does.
    display::PrefaultPixels(bytes + 100, pages * page - 200);
    EXPECT_EQ(Resident(raw, pages), pages);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[pages * page - 1], 0x22);
    EXPECT_EQ(bytes[5 * page + 7], 0x33);
    EXPECT_EQ(bytes[9 * page], 0) << "a fresh page stays zero";
    munmap(raw, pages * page);
}

}  // namespace
