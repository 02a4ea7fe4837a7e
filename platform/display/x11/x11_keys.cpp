// The key table (X key symbols to Windows virtual-key codes), the modifier
// bits and the held keys.
#include "x11_keys.h"

#include "backend.h"
#include "virtual_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <array>

namespace display::x11 {
namespace {

// One key symbol and its virtual-key code; several symbols share a code, so the keypad and main
// editing keys report alike.
struct KeyRow {
    KeySym sym;
    unsigned vk;
};

// VirtualKeyOf searches this table linearly, only after the letter, digit and F-key ranges. The
// first matching row wins, and a symbol listed nowhere gives 0.
constexpr std::array kKeys = {
    KeyRow{XK_BackSpace, vk::kBack},
    KeyRow{XK_Tab, vk::kTab},
    KeyRow{XK_ISO_Left_Tab, vk::kTab},
    KeyRow{XK_Return, vk::kReturn},
    KeyRow{XK_KP_Enter, vk::kReturn},
    KeyRow{XK_Shift_L, vk::kShift},
    KeyRow{XK_Shift_R, vk::kShift},
    KeyRow{XK_Control_L, vk::kControl},
    KeyRow{XK_Control_R, vk::kControl},
    KeyRow{XK_Alt_L, vk::kMenu},
    KeyRow{XK_Alt_R, vk::kMenu},
    KeyRow{XK_Escape, vk::kEscape},
    KeyRow{XK_space, vk::kSpace},
    KeyRow{XK_Left, vk::kLeft},
    KeyRow{XK_Up, vk::kUp},
    KeyRow{XK_Right, vk::kRight},
    KeyRow{XK_Down, vk::kDown},
    // The editing and keypad keys: a screen reader's commands live there
    // (its modifier is Insert, its review keys the keypad's), so they must
    // reach the accessibility registry as the platform names them.
    KeyRow{XK_Insert, vk::kInsert},
    KeyRow{XK_KP_Insert, vk::kInsert},
    KeyRow{XK_Delete, vk::kDelete},
    KeyRow{XK_KP_Delete, vk::kDelete},
    KeyRow{XK_Home, vk::kHome},
    KeyRow{XK_KP_Home, vk::kHome},
    KeyRow{XK_End, vk::kEnd},
    KeyRow{XK_KP_End, vk::kEnd},
    KeyRow{XK_Prior, vk::kPrior},
    KeyRow{XK_KP_Prior, vk::kPrior},
    KeyRow{XK_Next, vk::kNext},
    KeyRow{XK_KP_Next, vk::kNext},
    KeyRow{XK_KP_Begin, vk::kClear},
    KeyRow{XK_KP_Left, vk::kLeft},
    KeyRow{XK_KP_Up, vk::kUp},
    KeyRow{XK_KP_Right, vk::kRight},
    KeyRow{XK_KP_Down, vk::kDown},
    KeyRow{XK_KP_Multiply, vk::kMultiply},
    KeyRow{XK_KP_Add, vk::kAdd},
    KeyRow{XK_KP_Subtract, vk::kSubtract},
    KeyRow{XK_KP_Divide, vk::kDivide},
};

// Gives the core modifier bit the key itself changes, so that TranslateKey can report the state
// after the event. Any other key gives 0, and WithChange then leaves the modifiers as they were.
unsigned ModifierBitOfKey(unsigned vk) {
    switch (vk) {
    case vk::kShift: return kShift;
    case vk::kControl: return kControl;
    case vk::kMenu: return kAlt;
    default: return 0;
    }
}

}  // namespace

// Both cases of a letter give the same code: XK_q and XK_Q both give 'Q'. F-keys count up from
// kF1, so XK_F5 gives kF1 + 4.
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

unsigned WithChange(unsigned modifiers, unsigned bit, bool down) {
    return down ? (modifiers | bit) : (modifiers & ~bit);
}

unsigned ModifiersOf(unsigned state) {
    unsigned out = 0;
    if (state & ShiftMask) out |= kShift;
    if (state & ControlMask) out |= kControl;
    if (state & Mod1Mask) out |= kAlt;
    if (state & Button1Mask) out |= kLeftButton;
    if (state & Button2Mask) out |= kMiddleButton;
    if (state & Button3Mask) out |= kRightButton;
    return out;
}

// Key code c is bit c % 8 of byte c / 8: code 10 is bit 2 of byte 1. The 32 bytes cover all 256
// codes.
void HeldKeys::Reset(const char (&keymap)[32]) {
    for (std::size_t code = 0; code < down_.size(); ++code) {
        down_[code] = (static_cast<unsigned char>(keymap[code / 8]) >> (code % 8)) & 1u;
    }
}

// Codes of 256 or more are not tracked, so a press of one is never a repeat.
bool HeldKeys::Press(unsigned keycode) {
    if (keycode >= down_.size()) return false;
    const bool was = down_[keycode];
    down_[keycode] = true;
    return was;
}

void HeldKeys::Release(unsigned keycode) {
    if (keycode < down_.size()) down_[keycode] = false;
}

// The press or release is recorded before the lookup, so held state stays right even for keys that
// give no report.
std::optional<KeyReport> TranslateKey(HeldKeys& held, bool down, unsigned keycode, KeySym sym, unsigned state) {
    bool repeat = false;
    if (down) {
        repeat = held.Press(keycode);
    } else {
        held.Release(keycode);
    }
    const unsigned vk = VirtualKeyOf(sym);
    if (vk == 0) return std::nullopt;
    // Releasing Control with state ControlMask: ModifiersOf gives kControl, and WithChange clears
    // it, so the report carries 0.
    return KeyReport{vk, down, repeat, WithChange(ModifiersOf(state), ModifierBitOfKey(vk), down)};
}

}  // namespace display::x11
