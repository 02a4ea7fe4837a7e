// The dummy display backend: the template for porting the layer to a new
// display. Every operation of the contract is here, each a documented stub
// that keeps the contract's promises without showing anything. Copy this
// folder, rename it, fill the operations in, and add one row to the
// bootstrap table (platform/display/bootstrap/bootstrap.cpp).
//
// Feature checklist:
// - [x] screen geometry (a fixed 1024 by 768 screen at 96 DPI, the whole
//       screen as work area)
// - [x] surfaces: ids handed out and remembered; nothing is shown
// - [ ] presenting frames (accepted and dropped)
// - [ ] cursors and icons (ids handed out; nothing is shown)
// - [ ] placing windows as asked (accepted; nothing moves)
// - [ ] input: none ever comes; wait() says so on stderr and ends the
//       process, as a backend does when its display is lost
// - [ ] other programs' windows (there are none)
// Chosen only when the layer's setting names it: WINLAYER_DISPLAY=dummy.
#ifndef DISPLAY_DUMMY_BACKEND_H
#define DISPLAY_DUMMY_BACKEND_H

#include "backend.h"

#include <memory>
#include <string>

namespace display {

// Always opens; `error` is not used.
std::unique_ptr<Backend> OpenDummyBackend(std::string* error);

}  // namespace display

#endif
