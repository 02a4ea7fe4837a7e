// PrefetchVirtualMemory: reading the pages of mapped files ahead of their
// use, so that a later touch finds them in memory instead of waiting for the
// disc (the executable's resources on a slow medium).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "winbase.h"

namespace {

// The kernel reads ahead at most one read-ahead window per request (128 KB
// on most devices); asking a window at a time has the whole range read, in
// order, as one run of reads.
constexpr std::uintptr_t kChunk = 128 * 1024;

void ReadAhead(const void* address, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(address) + size + page - 1) & ~(page - 1);
    for (; at < end; at += kChunk) {
        const std::uintptr_t length = end - at < kChunk ? end - at : kChunk;
        madvise(reinterpret_cast<void*>(at), length, MADV_WILLNEED);
    }
}

}  // namespace

extern "C" BOOL WINAPI PrefetchVirtualMemory(HANDLE hProcess, ULONG_PTR NumberOfEntries,
                                             PWIN32_MEMORY_RANGE_ENTRY VirtualAddresses, ULONG Flags) {
    if (hProcess != GetCurrentProcess() || Flags != 0 || NumberOfEntries == 0 || !VirtualAddresses) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A range that maps no file, or none at all, is left as it is: the
    // request is a hint, and the memory reads the same either way.
    for (ULONG_PTR i = 0; i < NumberOfEntries; ++i)
        if (VirtualAddresses[i].NumberOfBytes)
            ReadAhead(VirtualAddresses[i].VirtualAddress, VirtualAddresses[i].NumberOfBytes);
    return TRUE;
}
