// The layer's rule at the Win32 surface: no C++ exception crosses it. An
// API entry whose work allocates is a function-try-block that catches
// running out of memory and returns what the platform gives, the entry's
// failure value with ERROR_NOT_ENOUGH_MEMORY as the last error:
//
//     HBITMAP WINAPI LoadBitmapA(...) try {
//         ...
//     } catch (const std::bad_alloc&) {
//         return kernel::OutOfMemory<HBITMAP>(nullptr);
//     }
//
// Internal to the layer's folders (kernel, gdi, user, shell).
#ifndef KERNEL_API_GUARD_H
#define KERNEL_API_GUARD_H

#include <new>

#include "winbase.h"

namespace kernel {

template <typename Result>
Result OutOfMemory(Result failure) noexcept {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return failure;
}

}  // namespace kernel

#endif
