// What the backend asks the server as it connects, together in one round
// trip (x11_reply_run.h): its atoms, RandR's major opcode (for the
// monitors, asked later), the accessibility bus's atom where some program
// made it, and XKB's detectable auto-repeat, which it asks for: a held key
// then repeats as presses without the fake releases between them.
#ifndef DISPLAY_X11_CONNECT_ANSWERS_H
#define DISPLAY_X11_CONNECT_ANSWERS_H

#include "x11_atoms.h"

#include <X11/Xlib.h>

namespace display::x11 {

struct ConnectAnswers {
    Atoms atoms{};
    int randr_opcode = 0;            // 0: the server has no RandR
    Atom at_spi_bus = None;          // None: no program made AT_SPI_BUS
    bool detectable_repeat = false;  // the server does it for this client
};

ConnectAnswers AskOnConnect(Display* dpy);

}  // namespace display::x11

#endif
