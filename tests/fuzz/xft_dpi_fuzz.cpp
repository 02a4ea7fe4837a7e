// Fuzzes the reading of the server's resource string: the Xft.dpi value
// looked up in it, and the copy without directives that the resource
// manager is given, which must hold no line it would take as a directive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "x11_resource_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto dpi = display::x11::XftDpiOf(text); dpi && !(*dpi >= 0)) std::abort();
    const std::string safe = display::x11::WithoutDirectives(text);
    if (safe.size() > text.size()) std::abort();
    std::size_t at = 0;
    while (at < safe.size()) {
        std::size_t first = at;
        while (first < safe.size() && (safe[first] == ' ' || safe[first] == '\t' || safe[first] == '\f' ||
                                       safe[first] == '\v' || safe[first] == '\r')) {
            ++first;
        }
        if (first < safe.size() && safe[first] == '#') std::abort();
        const std::size_t end = safe.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return 0;
}
