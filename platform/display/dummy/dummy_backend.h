// The dummy display backend: the template for porting the layer to a new
// display. Every operation of the contract is here, each a documented stub
// that keeps the contract's promises without showing anything: live surface
// ids are remembered and an id it did not hand out is asserted, the arrow
// has one id, cursor ids are never 0.
//
// A new backend takes five edits:
// 1. a copy of this folder, renamed (its CMakeLists names the library);
// 2. its add_subdirectory in the root CMakeLists.txt, before the bootstrap;
// 3. its library in the LINKS of platform/display/bootstrap/CMakeLists.txt;
// 4. one row of the bootstrap table (platform/display/bootstrap/bootstrap.cpp):
//    its name, its open function, and whether it is tried only when named;
// 5. a Driver in tests/e2e/backend_conformance_test.cpp that makes its input
//    and reads back what it shows, and its row in kDrivers there (the suite
//    runs against every backend of the table).
//
// Feature checklist:
// - [x] screen geometry (a fixed 1024 by 768 screen at 96 DPI, the whole
//       screen as work area)
// - [x] surfaces: ids handed out, the live ones remembered; nothing is shown
// - [x] cursors: ids handed out, one for the arrow; nothing is shown
// - [ ] presenting frames (accepted and dropped)
// - [ ] icons (accepted; nothing is shown)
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
