// Fuzzes the translation of X key events into the core's key calls: a run
// of presses and releases of any key code and symbol with any state mask,
// now and then the server's word on the held keys (a KeymapNotify) or the
// keyboard leaving. A release is never a repeat, and a press is a repeat
// exactly when its key was down already.
#include <fuzzer/FuzzedDataProvider.h>

#include <X11/keysym.h>

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "x11_keys.h"

namespace {

constexpr KeySym kSymbols[] = {XK_Return, XK_KP_Enter,     XK_i,         XK_I,     XK_b,         XK_Escape, XK_F1,
                               XK_F12,    XK_Shift_L,      XK_Control_R, XK_Alt_L, XK_space,     XK_0,      XK_9,
                               XK_Tab,    XK_ISO_Left_Tab, XK_Left,      XK_Down,  XK_BackSpace, NoSymbol};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    display::x11::HeldKeys held;
    std::bitset<256> down;  // what the events said so far
    while (in.remaining_bytes() > 0) {
        const int kind = in.ConsumeIntegralInRange(0, 7);
        if (kind == 6) {
            char keymap[32] = {};
            const auto bytes = in.ConsumeBytes<char>(32);
            std::copy(bytes.begin(), bytes.end(), keymap);
            held.Reset(keymap);
            for (std::size_t code = 0; code < 256; ++code)
                down[code] = (static_cast<unsigned char>(keymap[code / 8]) >> (code % 8)) & 1u;
            continue;
        }
        if (kind == 7) {
            held.Clear();
            down.reset();
            continue;
        }
        const bool press = kind < 3;
        const unsigned keycode = in.ConsumeIntegral<std::uint8_t>();
        const KeySym sym = in.ConsumeBool() ? in.PickValueInArray(kSymbols) : in.ConsumeIntegral<std::uint32_t>();
        const unsigned state = in.ConsumeIntegral<std::uint16_t>();
        const bool was_down = down[keycode];
        down[keycode] = press;
        const auto report = display::x11::TranslateKey(held, press, keycode, sym, state);
        if (!report) continue;
        if (report->down != press || report->vk == 0 || report->vk > 0xFF) std::abort();
        if (report->repeat != (press && was_down)) std::abort();
    }
    return 0;
}
