// Fuzzes the parser of a /proc/self/maps line's address range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exe_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::ParseMapsRange(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
