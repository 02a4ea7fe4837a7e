// Key events as the core gets them: X key symbols mapped to the Windows
// virtual-key codes the core expects, the modifier state, and which keys
// are held, so that a key-down is reported as a repeat whenever the key
// was already down, also when it went down before this program had the
// keyboard.
#ifndef DISPLAY_X11_KEYS_H
#define DISPLAY_X11_KEYS_H

#include <X11/X.h>

#include <bitset>
#include <optional>

namespace display::x11 {

// The virtual-key code of the unshifted key symbol `sym` (letters as 'A'..'Z',
// digits as '0'..'9', Return and keypad Enter as 13, ...); 0 for a key the
// layer does not know.
unsigned VirtualKeyOf(KeySym sym);

// The core's modifier bits (backend.h) of an X event's state mask.
unsigned ModifiersOf(unsigned state);
// `modifiers` with `bit` set or cleared: X reports the state before an
// event, the core gets the state after it.
unsigned WithChange(unsigned modifiers, unsigned bit, bool down);

// The keys (X key codes) this program sees held down.
class HeldKeys {
public:
    // The server's word on which keys are down, one bit per key code (the
    // 32 bytes of a KeymapNotify, which follows each focus change): a key
    // already down when the keyboard came counts as held until released.
    void Reset(const char (&keymap)[32]);
    // Forgets them all (the keyboard went elsewhere: releases will too).
    void Clear() { down_.reset(); }
    // Records a press; true when the key was down already.
    bool Press(unsigned keycode);
    void Release(unsigned keycode);

private:
    std::bitset<256> down_;
};

// One key event as the core's EventSink::key gets it.
struct KeyReport {
    unsigned vk = 0;
    bool down = false;
    bool repeat = false;
    unsigned modifiers = 0;  // the state after the event
};

// Translates a key press or release of `keycode`, whose unshifted symbol
// is `sym`, with the X state mask `state` from before it, and records it
// in `held`; nothing for a key the layer does not know.
std::optional<KeyReport> TranslateKey(HeldKeys& held, bool down, unsigned keycode, KeySym sym, unsigned state);

}  // namespace display::x11

#endif
