// The key table: X key symbols to Windows virtual-key codes.
#include "x11_keys.h"

#include "virtual_keys.h"

#include <X11/keysym.h>

#include <array>

namespace display::x11 {
namespace {

struct KeyRow {
    KeySym sym;
    unsigned vk;
};

constexpr std::array kKeys = {
    KeyRow{XK_BackSpace, vk::kBack},      KeyRow{XK_Tab, vk::kTab},         KeyRow{XK_ISO_Left_Tab, vk::kTab},
    KeyRow{XK_Return, vk::kReturn},       KeyRow{XK_KP_Enter, vk::kReturn}, KeyRow{XK_Shift_L, vk::kShift},
    KeyRow{XK_Shift_R, vk::kShift},       KeyRow{XK_Control_L, vk::kControl}, KeyRow{XK_Control_R, vk::kControl},
    KeyRow{XK_Alt_L, vk::kMenu},          KeyRow{XK_Alt_R, vk::kMenu},      KeyRow{XK_Escape, vk::kEscape},
    KeyRow{XK_space, vk::kSpace},         KeyRow{XK_Left, vk::kLeft},       KeyRow{XK_Up, vk::kUp},
    KeyRow{XK_Right, vk::kRight},         KeyRow{XK_Down, vk::kDown},
};
}  // namespace

unsigned VirtualKeyOf(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<unsigned>(sym - XK_a);
    if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<unsigned>(sym - XK_A);
    if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<unsigned>(sym - XK_0);
    if (sym >= XK_F1 && sym <= XK_F12) return vk::kF1 + static_cast<unsigned>(sym - XK_F1);
    for (const KeyRow& row : kKeys) {
        if (row.sym == sym) return row.vk;
    }
    return 0;
}

}  // namespace display::x11
