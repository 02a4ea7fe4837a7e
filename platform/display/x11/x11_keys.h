// Maps X key symbols to the Windows virtual-key codes the core expects.
#ifndef DISPLAY_X11_KEYS_H
#define DISPLAY_X11_KEYS_H

#include <X11/X.h>

namespace display::x11 {

// The virtual-key code of the unshifted key symbol `sym` (letters as 'A'..'Z',
// digits as '0'..'9', Return and keypad Enter as 13, ...); 0 for a key the
// layer does not know.
unsigned VirtualKeyOf(KeySym sym);

}  // namespace display::x11

#endif
