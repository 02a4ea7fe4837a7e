// Prefaulting a pixel buffer makes its whole pages present and leaves
// every byte as it was, also the bytes of the pages it shares at its edges;
// moving one copies every byte and gives the source's whole pages back.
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

TEST(PixelMemory, MovingCopiesEveryByteAndGivesTheSourcesPagesBack) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = 200;  // a picture, and more than one block of the move
    void* from_raw = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    void* to_raw = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(from_raw, MAP_FAILED);
    ASSERT_NE(to_raw, MAP_FAILED);
    auto* from = static_cast<unsigned char*>(from_raw);
    auto* to = static_cast<unsigned char*>(to_raw);
    for (std::size_t i = 0; i < pages * page; ++i) from[i] = static_cast<unsigned char>(i * 7 + i / 4093);
    from[0] = 0x55;  // before the source buffer, on a page it shares: kept
    to[0] = 0x44;    // before the destination buffer: left alone
    // Both start inside a page, at different offsets, as malloc'd and
    // shared buffers may.
    const std::size_t bytes = pages * page - 300;
    display::MovePixels(to + 100, from + 40, bytes);
    bool same = true;
    for (std::size_t i = 0; i < bytes; ++i) {
        same = same && to[100 + i] == static_cast<unsigned char>((40 + i) * 7 + (40 + i) / 4093);
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(to[0], 0x44);
    EXPECT_EQ(Resident(to_raw, pages), pages);
    // The source keeps at most its edge pages and those that straddle a block.
    EXPECT_LT(Resident(from_raw, pages), pages / 8);
    EXPECT_EQ(from[0], 0x55);
    munmap(from_raw, pages * page);
    munmap(to_raw, pages * page);
}

}  // namespace
