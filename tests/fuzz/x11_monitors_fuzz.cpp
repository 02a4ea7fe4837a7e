// Fuzzes the reading of a RandR monitors reply: the count the reply
// announces (the first four bytes) and the monitor records after it (the
// rest); and the same bytes as a whole reply kept by a run of requests
// (head, then records).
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
    const display::x11::ReplyBytes reply(data, data + size);
    const auto kept = display::x11::PrimaryMonitorReply(reply);
    if (kept && (kept->right < kept->left || kept->bottom < kept->top)) std::abort();
    return 0;
}
