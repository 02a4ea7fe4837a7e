// A test program's own global operator new, which fails on demand with
// std::bad_alloc as an exhausted heap or address space makes it fail.
// Include this header in exactly one source file of a test program.
#ifndef TESTS_SUPPORT_ALLOCATION_FAILURES_H
#define TESTS_SUPPORT_ALLOCATION_FAILURES_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace allocation_failures {

// While one of these lives, allocations fail: every one of at least
// `bytes` bytes (a limit just above what the program holds), or every one
// after the next `count` (the heap running dry at any point).
struct Plan {
    std::size_t smallest_failing = SIZE_MAX;
    long succeeding = -1;  // below 0: no count
};
inline Plan g_plan;

class FailFromSize {
public:
    explicit FailFromSize(std::size_t bytes) { g_plan = {bytes, -1}; }
    ~FailFromSize() { g_plan = {}; }
    FailFromSize(const FailFromSize&) = delete;
    FailFromSize& operator=(const FailFromSize&) = delete;
};

class FailAfter {
public:
    explicit FailAfter(long count) { g_plan = {SIZE_MAX, count}; }
    ~FailAfter() { g_plan = {}; }
    FailAfter(const FailAfter&) = delete;
    FailAfter& operator=(const FailAfter&) = delete;
};

inline bool Fails(std::size_t size) {
    if (size >= g_plan.smallest_failing) return true;
    if (g_plan.succeeding < 0) return false;
    if (g_plan.succeeding == 0) return true;
    --g_plan.succeeding;
    return false;
}

}  // namespace allocation_failures

// The deletes match the news (malloc and free), which GCC cannot see
// where it inlines them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (allocation_failures::Fails(size)) throw std::bad_alloc();
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#endif
