// Fuzzes the reading of a RandR monitors reply: the count the reply
// announces (the first four bytes) and the monitor records after it (the
// rest), as PrimaryMonitor reads them off the connection.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "x11_monitors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t count = 0;
    if (size >= 4) std::memcpy(&count, data, 4);
    // The records in a buffer of their own, so that reading past them is seen.
    const std::vector<unsigned char> records(data + std::min<std::size_t>(size, 4), data + size);
    const auto monitor = display::x11::PrimaryMonitorOf(count, records.data(), records.size());
    if (monitor && (monitor->right < monitor->left || monitor->bottom < monitor->top)) std::abort();
    return 0;
}
