// Keys offered to assistive technologies before the program acts on them,
// as the desktop's toolkits do: each key event goes to the registry's
// device event controller (NotifyListenersSync), whose listeners (a screen
// reader) may consume it. The answer is awaited a short while only: a
// registry that is slow or gone cannot stall input, and once one answer is
// late the next keys are offered without waiting until it comes. A key
// consumed on its press is eaten until its release, the release included.
// Internal to platform/atspi.
#ifndef ATSPI_KEY_OFFER_H
#define ATSPI_KEY_OFFER_H

#include <memory>
#include <set>

#include "dbus_connection.h"
#include "input_event.h"

namespace atspi {

// How long a key waits for the registry's answer.
inline constexpr int kKeyAnswerWaitMs = 200;

// The device event (the registry's DeviceEvent) of a key: pressed (0) or
// released (1), its key symbol, hardware code, modifier state and time
// stamp, the text it types where that is one printable character (is_text)
// or else the symbol's name.
dbus::Message KeyEventCall(const display::InputEvent& key);

class KeyOffer {
public:
    explicit KeyOffer(dbus::Connection& bus) : bus_(bus) {}
    // Offers the key; true where the program must not act on it.
    bool Offer(const display::InputEvent& key);

private:
    dbus::Connection& bus_;
    std::set<unsigned> eaten_;  // keys consumed on their press, until released
    std::shared_ptr<bool> late_ = std::make_shared<bool>(false);
};

}  // namespace atspi

#endif
