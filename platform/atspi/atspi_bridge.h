// The accessibility bridge: shows the program's windows to the desktop's
// assistive technologies (screen readers) on the AT-SPI accessibility bus,
// from what the windows' accessibility objects say (oleacc.h).
//
// Nothing of it runs before the first frame is on the screen. Then, where
// the session bus says an assistive technology is active (org.a11y.Status:
// IsEnabled or ScreenReaderEnabled), or where there is no session bus but
// the display announces an accessibility bus, it connects to that bus,
// speaking D-Bus itself (no library is loaded), registers the application
// and answers from then on within the display's event wait. Otherwise it
// closes what it opened and does nothing more. Where the bus goes away,
// the bridge ends and the program goes on as before. It starts nothing on
// the session bus (no activation) and writes nothing. NO_AT_BRIDGE=1 in
// the environment keeps it off, as it does for the desktop's toolkits.
#ifndef ATSPI_BRIDGE_H
#define ATSPI_BRIDGE_H

namespace atspi {

// Starts the bridge after the first frame; call before the first window.
void StartAfterFirstFrame();

}  // namespace atspi

#endif
