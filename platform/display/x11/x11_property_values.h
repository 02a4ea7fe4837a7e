// The one reader of property values that come from other programs (the
// root window's desktop properties, other clients' WM_CLASS and WM_STATE):
// what XGetWindowProperty handed over, checked against the type and format
// asked for and bounded, then read as values. No X connection is needed
// here, so the decoding can be tried on any bytes.
#ifndef DISPLAY_X11_PROPERTY_VALUES_H
#define DISPLAY_X11_PROPERTY_VALUES_H

#include "backend.h"

#include <X11/X.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace display::x11 {

// A property as XGetWindowProperty returns it: `items` items of `format`
// bits at `data`. Xlib stores 8-bit items as bytes, 16-bit ones as shorts
// and 32-bit ones as longs (sign-extended from the 32 bits sent, so on a
// 64-bit machine 0xFFFFFFFF arrives as -1).
struct PropertyReply {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    const unsigned char* data = nullptr;
};

// The 32-bit items of a reply of `type` as the unsigned values sent, at
// most `most` of them; empty for another type or format or no data.
std::vector<std::uint32_t> Card32Items(const PropertyReply& reply, Atom type, std::size_t most);
// The 8-bit items of a reply of `type` as bytes, at most `most`; empty for
// another type or format or no data.
std::string ByteItems(const PropertyReply& reply, Atom type, std::size_t most);

// The work area of the current desktop from _NET_WORKAREA (x, y, width,
// height per desktop) and _NET_CURRENT_DESKTOP (its index; the first
// desktop where that is missing); nothing when the list has no entry for
// it. Coordinates beyond X's 16 bits are clamped.
std::optional<Rect> WorkAreaOf(const std::vector<std::uint32_t>& areas, const std::vector<std::uint32_t>& desktop);

// The class part of a WM_CLASS value (instance NUL class NUL); nothing
// when it has no class part.
std::optional<std::string> WmClassOf(const std::string& value);

}  // namespace display::x11

#endif
