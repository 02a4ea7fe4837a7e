// Starting the bridge: after the first frame, whether an assistive
// technology is active (asked of the session bus without starting
// anything there), the accessibility bus's address, the connection to it
// in the display's wait, the registration with the registry, the window
// events, and the keys offered to the registry's listeners before they are
// routed; and its end when the bus goes away.
#include "atspi_bridge.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "atspi_objects.h"
#include "backend.h"
#include "input_routing.h"
#include "key_offer.h"
#include "painting.h"

namespace atspi {
namespace {

using dbus::Connection;
using dbus::Message;
using dbus::Reader;

struct Bridge {
    std::unique_ptr<Connection> session;
    std::unique_ptr<Connection> bus;
    std::unique_ptr<Objects> objects;
    std::unique_ptr<KeyOffer> keys;
    HWINEVENTHOOK hook = nullptr;
    // Actions running: one may run a modal loop in which the bus goes; the
    // objects stay until the action is back.
    int acting = 0;
};

Bridge& TheBridge() {
    static Bridge bridge;
    return bridge;
}

void OnReadable();

// Watches the connection that is live: the accessibility bus once there
// is one, else the session bus while it is being asked.
void Rewatch() {
    Bridge& b = TheBridge();
    Connection* live = b.bus && !b.bus->closed()           ? b.bus.get()
                       : b.session && !b.session->closed() ? b.session.get()
                                                           : nullptr;
    display::Current().watch(live ? live->fd() : -1, live ? std::function<void()>(OnReadable) : nullptr);
}

// Drops the connections that have closed, once none of their handlers runs.
void Reap() {
    Bridge& b = TheBridge();
    if (b.session && b.session->closed() && !b.session->busy()) b.session.reset();
    if (b.bus && b.bus->closed() && !b.bus->busy() && b.acting == 0) {
        b.keys.reset();
        b.objects.reset();
        b.bus.reset();
    }
    Rewatch();
}

void OnReadable() {
    Bridge& b = TheBridge();
    if (b.session && !b.session->closed()) b.session->OnReadable();
    if (b.bus && !b.bus->closed()) b.bus->OnReadable();
    if (b.objects) {
        ++b.acting;
        b.objects->RunPendingActions();
        --b.acting;
    }
    Reap();
}

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    Bridge& b = TheBridge();
    if (!b.objects) return;
    if (idObject == OBJID_WINDOW) {
        switch (event) {
        case EVENT_OBJECT_SHOW: b.objects->WindowShown(hwnd); break;
        case EVENT_OBJECT_HIDE:
        case EVENT_OBJECT_DESTROY: b.objects->WindowGone(hwnd); break;
        case EVENT_SYSTEM_FOREGROUND: b.objects->ActiveChanged(); break;
        default: break;
        }
    } else if (idObject == OBJID_CLIENT && IsWindow(hwnd)) {
        switch (event) {
        case EVENT_OBJECT_FOCUS: b.objects->FocusChanged(hwnd, idChild); break;
        case EVENT_OBJECT_STATECHANGE: b.objects->StateChanged({hwnd, idChild}); break;
        default: break;
        }
    }
}

// Each key goes to the registry first; one that a listener consumed is
// not routed.
bool OfferKey(const display::InputEvent& key) {
    Bridge& b = TheBridge();
    if (!b.keys || !b.bus || b.bus->closed()) return false;
    ++b.acting;
    const bool eaten = b.keys->Offer(key);
    if (b.objects) b.objects->RunPendingActions();
    --b.acting;
    Reap();
    return eaten;
}

void EndBridge() {
    Bridge& b = TheBridge();
    if (b.hook) UnhookWinEvent(b.hook);
    b.hook = nullptr;
    user::SetKeyFilter(nullptr);
}

void Register() {
    Bridge& b = TheBridge();
    Connection& bus = *b.bus;
    b.objects = std::make_unique<Objects>(bus);
    b.keys = std::make_unique<KeyOffer>(bus);
    bus.on_call = [](const Message& call) {
        if (TheBridge().objects) TheBridge().objects->Handle(call);
    };
    dbus::Writer w;
    w.BeginStruct();
    w.String(bus.unique_name());
    w.String(AccessibleTree::kRootPath);
    Message embed;
    embed.destination = "org.a11y.atspi.Registry";
    embed.path = AccessibleTree::kRootPath;
    embed.interface = "org.a11y.atspi.Socket";
    embed.member = "Embed";
    embed.signature = "(so)";
    embed.body = w.Take();
    bus.Call(std::move(embed), [](const Message& reply) {
        Bridge& bridge = TheBridge();
        if (reply.type != dbus::MessageType::MethodReturn || !bridge.objects) return;
        Reader r(reply.body, reply.big_endian);
        r.BeginStruct();
        ObjectRef desktop;
        desktop.bus = r.String();
        desktop.path = r.String();
        if (r.ok()) bridge.objects->SetDesktop(desktop);
        bridge.objects->AnnounceWindows();
    });
    b.hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_STATECHANGE, nullptr, OnWinEvent, 0, 0,
                             WINEVENT_INCONTEXT);
    user::SetKeyFilter(OfferKey);
}

void ConnectTo(const std::string& address) {
    Bridge& b = TheBridge();
    if (address.empty()) return;
    b.bus = Connection::Open(address);
    if (!b.bus) return;
    b.bus->on_ready = Register;
    b.bus->on_closed = EndBridge;
}

Message SessionCall(const char* interface, const char* member) {
    Message m;
    m.destination = "org.a11y.Bus";
    m.path = "/org/a11y/bus";
    m.interface = interface;
    m.member = member;
    // Asking must not start the accessibility bus where it is not running.
    m.flags = dbus::kNoAutoStart;
    return m;
}

// The status properties (a{sv}): whether one of them says true.
bool SaysActive(const Message& reply) {
    if (reply.type != dbus::MessageType::MethodReturn || reply.signature != "a{sv}") return false;
    Reader r(reply.body, reply.big_endian);
    bool active = false;
    const std::size_t end = r.BeginArray(8);
    while (r.InArray(end)) {
        r.BeginStruct();
        const std::string name = r.String();
        const std::string sig = r.Signature();
        if (sig == "b" && (name == "IsEnabled" || name == "ScreenReaderEnabled")) active = r.Bool() || active;
        else r.Skip(sig);
    }
    return r.ok() && active;
}

void AskSession() {
    Message status = SessionCall("org.freedesktop.DBus.Properties", "GetAll");
    dbus::Writer w;
    w.String("org.a11y.Status");
    status.signature = "s";
    status.body = w.Take();
    TheBridge().session->Call(std::move(status), [](const Message& reply) {
        Bridge& b = TheBridge();
        if (!SaysActive(reply)) {
            b.session->Close();
            return;
        }
        const std::string announced = display::Current().accessibility_bus();
        if (!announced.empty()) {
            b.session->Close();
            ConnectTo(announced);
            return;
        }
        b.session->Call(SessionCall("org.a11y.Bus", "GetAddress"), [](const Message& answer) {
            Bridge& bridge = TheBridge();
            std::string address;
            if (answer.type == dbus::MessageType::MethodReturn && answer.signature == "s") {
                Reader r(answer.body, answer.big_endian);
                address = r.String();
            }
            bridge.session->Close();
            ConnectTo(address);
        });
    });
}

void Start() {
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off && std::strcmp(off, "1") == 0) return;
    if (!display::Installed() || !display::Current().watch(-1, nullptr)) return;
    Bridge& b = TheBridge();
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (session && *session) {
        b.session = Connection::Open(session);
        if (b.session) b.session->on_ready = AskSession;
    } else {
        ConnectTo(display::Current().accessibility_bus());
    }
    Rewatch();
}

}  // namespace

void StartAfterFirstFrame() { user::AfterFirstPresent(&Start); }

}  // namespace atspi
