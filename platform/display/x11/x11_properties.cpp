// Reads window properties and hands their bytes to the bounded decoders.
#include "x11_properties.h"

namespace display::x11 {
namespace {

// Asks for the property with `longs` 32-bit units of room and decodes it
// with `decode` before the reply is freed.
template <typename Decode>
auto WithProperty(Display* dpy, Window window, Atom property, Atom type, long longs, Decode decode) {
    PropertyReply reply;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, window, property, 0, longs, False, type, &reply.type, &reply.format, &reply.items,
                           &remaining, &data) != Success) {
        data = nullptr;
        reply = {};
    }
    reply.data = data;
    auto out = decode(reply);
    if (data) XFree(data);
    return out;
}

long Units(std::size_t bytes) { return static_cast<long>((bytes + 3) / 4); }

}  // namespace

std::vector<std::uint32_t> ReadCard32(Display* dpy, Window window, Atom property, Atom type, std::size_t most) {
    return WithProperty(dpy, window, property, type, static_cast<long>(most),
                        [&](const PropertyReply& r) { return Card32Items(r, type, most); });
}

std::string ReadBytes(Display* dpy, Window window, Atom property, Atom type, std::size_t most) {
    return WithProperty(dpy, window, property, type, Units(most),
                        [&](const PropertyReply& r) { return ByteItems(r, type, most); });
}

}  // namespace display::x11
