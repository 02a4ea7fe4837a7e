// Decodes property replies with every size and index checked.
#include "x11_property_values.h"

#include <algorithm>
#include <cstring>

namespace display::x11 {
namespace {

// X coordinates and sizes are 16-bit; anything beyond is no real screen's.
int Coordinate(std::uint32_t v) { return static_cast<int>(std::min<std::uint32_t>(v, 0xFFFF)); }

}  // namespace

std::vector<std::uint32_t> Card32Items(const PropertyReply& reply, Atom type, std::size_t most) {
    std::vector<std::uint32_t> out;
    if (reply.type != type || reply.format != 32 || !reply.data) return out;
    const std::size_t count = std::min<std::size_t>(reply.items, most);
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        long item;
        std::memcpy(&item, reply.data + i * sizeof(long), sizeof item);
        // Only the low 32 bits were sent; the rest is Xlib's sign extension.
        out.push_back(static_cast<std::uint32_t>(static_cast<unsigned long>(item) & 0xFFFFFFFFul));
    }
    return out;
}

std::string ByteItems(const PropertyReply& reply, Atom type, std::size_t most) {
    if (reply.type != type || reply.format != 8 || !reply.data) return {};
    return std::string(reinterpret_cast<const char*>(reply.data), std::min<std::size_t>(reply.items, most));
}

std::optional<Rect> WorkAreaOf(const std::vector<std::uint32_t>& areas, const std::vector<std::uint32_t>& desktop) {
    const std::size_t index = desktop.empty() ? 0 : desktop[0];
    // Compared by division: index + 1 may not be representable times four.
    if (index >= areas.size() / 4) return std::nullopt;
    const std::uint32_t* a = areas.data() + index * 4;
    const int left = Coordinate(a[0]);
    const int top = Coordinate(a[1]);
    return Rect{left, top, left + Coordinate(a[2]), top + Coordinate(a[3])};
}

std::optional<std::string> WmClassOf(const std::string& value) {
    const std::size_t end_of_instance = value.find('\0');
    if (end_of_instance == std::string::npos) return std::nullopt;
    const std::size_t from = end_of_instance + 1;
    if (from >= value.size()) return std::nullopt;
    const std::size_t end = value.find('\0', from);
    return value.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace display::x11
