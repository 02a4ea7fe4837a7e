// The key table: X key symbols to Windows virtual-key codes.
#include "x11_keys.h"

#include <X11/keysym.h>

#include <array>

namespace display::x11 {
namespace {

struct KeyRow {
    KeySym sym;
    unsigned vk;
};

constexpr std::array kKeys = {
    KeyRow{XK_BackSpace, 8},  KeyRow{XK_Tab, 9},          KeyRow{XK_ISO_Left_Tab, 9},
    KeyRow{XK_Return, 13},    KeyRow{XK_KP_Enter, 13},    KeyRow{XK_Shift_L, 16},
    KeyRow{XK_Shift_R, 16},   KeyRow{XK_Control_L, 17},   KeyRow{XK_Control_R, 17},
    KeyRow{XK_Alt_L, 18},     KeyRow{XK_Alt_R, 18},       KeyRow{XK_Escape, 27},
    KeyRow{XK_space, 32},     KeyRow{XK_Left, 37},        KeyRow{XK_Up, 38},
    KeyRow{XK_Right, 39},     KeyRow{XK_Down, 40},
};

}  // namespace

unsigned VirtualKeyOf(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<unsigned>(sym - XK_a);
    if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<unsigned>(sym - XK_A);
    if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<unsigned>(sym - XK_0);
    if (sym >= XK_F1 && sym <= XK_F12) return 112 + static_cast<unsigned>(sym - XK_F1);
    for (const KeyRow& row : kKeys) {
        if (row.sym == sym) return row.vk;
    }
    return 0;
}

}  // namespace display::x11
