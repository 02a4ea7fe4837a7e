// Fuzzes the parsing of a bus address (from the root window's AT_SPI_BUS,
// the environment and the session bus's GetAddress answer, any of which
// another program may set): the first usable unix entry, its value
// unescaped. What comes out is no longer than what went in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dbus_connection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string address(reinterpret_cast<const char*>(data), size);
    const atspi::dbus::SocketAddress where = atspi::dbus::ParseAddress(address);
    if (where.path.size() > address.size()) std::abort();
    return 0;
}
