// Fuzzes the accessibility bridge's reading of what a bus sends: the input
// is a stream of D-Bus messages, each decoded and its body read by its own
// signature, one complete type after another.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dbus_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace atspi::dbus;
    std::size_t at = 0;
    while (at < size) {
        Message m;
        const long used = Decode(data + at, size - at, &m);
        if (used <= 0) break;
        if (static_cast<std::size_t>(used) > size - at) __builtin_trap();
        at += static_cast<std::size_t>(used);
        Reader r(m.body, m.big_endian);
        std::string_view sig = m.signature;
        while (!sig.empty() && r.ok()) {
            const std::size_t n = SingleTypeLength(sig);
            if (n == 0) break;
            r.Skip(sig.substr(0, n));
            sig.remove_prefix(n);
        }
    }
    return 0;
}
