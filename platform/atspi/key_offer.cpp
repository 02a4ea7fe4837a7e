// Offering keys to the registry's listeners: the device event, the bounded
// wait for the answer, and the keys eaten until their release.
#include "key_offer.h"

namespace atspi {
namespace {

// One character that prints (not a control character).
bool IsText(const std::string& text) {
    if (text.empty()) return false;
    const auto first = static_cast<unsigned char>(text[0]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    if (text.size() != length) return false;
    if (length == 1) return first >= 0x20 && first != 0x7F;
    // U+0080..U+009F are control characters too.
    return !(first == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0);
}

// A key is known by its hardware code, or by its virtual key where the
// display gives none.
unsigned KeyId(const display::InputEvent& key) { return key.native.code ? key.native.code : 0x10000 | key.vk; }

}  // namespace

dbus::Message KeyEventCall(const display::InputEvent& key) {
    const display::NativeKey& n = key.native;
    const bool text = IsText(n.text);
    dbus::Writer w;
    w.BeginStruct();
    w.Uint32(key.down ? 0 : 1);
    w.Int32(static_cast<std::int32_t>(n.sym));
    w.Int16(static_cast<std::int16_t>(n.code));
    w.Int16(static_cast<std::int16_t>(n.state));
    w.Int32(static_cast<std::int32_t>(n.time));
    w.String(text ? n.text : n.name);
    w.Bool(text);
    dbus::Message m;
    m.destination = "org.a11y.atspi.Registry";
    m.path = "/org/a11y/atspi/registry/deviceeventcontroller";
    m.interface = "org.a11y.atspi.DeviceEventController";
    m.member = "NotifyListenersSync";
    // Code and state as 16-bit numbers, as the toolkits' bridges send them
    // and every registry takes them (later ones take 32 bits too).
    m.signature = "(uinnisb)";
    m.body = w.Take();
    return m;
}

bool KeyOffer::Offer(const display::InputEvent& key) {
    const unsigned id = KeyId(key);
    // A fresh press is judged afresh; a repeat or the release of a press
    // that was consumed goes with it.
    if (key.down && !key.repeat) eaten_.erase(id);
    const bool held_eaten = eaten_.count(id) > 0;
    if (!key.down) eaten_.erase(id);
    bool consumed = false;
    if (*late_) {
        // The registry has not answered a key yet: tell it, wait for nothing.
        std::shared_ptr<bool> late = late_;
        bus_.Call(KeyEventCall(key), [late](const dbus::Message&) { *late = false; });
    } else {
        dbus::Message reply;
        std::shared_ptr<bool> late = late_;
        if (dbus::CallWithin(bus_, KeyEventCall(key), kKeyAnswerWaitMs, &reply,
                             [late](const dbus::Message&) { *late = false; })) {
            if (reply.type == dbus::MessageType::MethodReturn && reply.signature == "b") {
                dbus::Reader r(reply.body, reply.big_endian);
                consumed = r.Bool() && r.ok();
            }
        } else if (!bus_.closed()) {
            *late_ = true;
        }
    }
    if (consumed && key.down) eaten_.insert(id);
    return consumed || held_eaten;
}

}  // namespace atspi
