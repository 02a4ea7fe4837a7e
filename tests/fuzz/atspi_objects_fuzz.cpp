// Fuzzes the answers of the accessibility objects to the calls a screen
// reader makes: the input is a stream of D-Bus messages, each method call
// among them handed to Objects::Handle as the bridge hands it on (its
// object path, interface, member and arguments as sent), then the actions
// asked for run. The objects stand for a window with a default button, two
// more buttons and a label on the headless desktop; the first calls give
// out object paths (1, 2, ...) that later ones name. Every reply and signal
// written back must be a D-Bus message holding what its signature says.
#include <cstddef>
#include <cstdint>

#include "atspi_objects.h"
#include "bus_peer.h"
#include "headless_backend.h"
#include "windows.h"

namespace {

// The desktop and the window, made once: the objects read them afresh on
// every call.
void MakeWindow() {
    static display::headless::HeadlessBackend desktop({});
    display::Install(&desktop);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FuzzFrame";
    RegisterClassA(&wc);
    const HWND frame = CreateWindowExA(0, "FuzzFrame", "KORVA Installation", WS_POPUP | WS_VISIBLE, 10, 20, 480, 360,
                                       nullptr, nullptr, nullptr, nullptr);
    const struct {
        const char* cls;
        const char* text;
        DWORD style;
    } controls[] = {
        {"Button", "&Install", BS_DEFPUSHBUTTON},
        {"Button", "&Browse", BS_PUSHBUTTON},
        {"Button", "Exit", BS_PUSHBUTTON},
        {"Static", "&Name", SS_LEFT},
    };
    int id = 100;
    for (const auto& c : controls) {
        CreateWindowExA(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, 300, 40 * (id - 99), 160, 30, frame,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        ++id;
    }
    SetActiveWindow(frame);
}

void Pump() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static BusPeer bus;
    static const bool made = (MakeWindow(), true);
    (void)made;
    std::unique_ptr<atspi::dbus::Connection> connection = bus.Open();
    if (!bus.Accept(*connection)) std::abort();  // the peer is well-behaved
    {
        atspi::Objects objects(*connection);
        objects.AnnounceWindows();
        std::size_t at = 0;
        while (at < size && !connection->closed()) {
            atspi::dbus::Message m;
            const long used = atspi::dbus::Decode(data + at, size - at, &m);
            if (used <= 0) break;
            at += static_cast<std::size_t>(used);
            if (m.type != atspi::dbus::MessageType::MethodCall) continue;
            objects.Handle(m);
            objects.RunPendingActions();
            Pump();
            bus.Drain();
        }
    }
    connection.reset();
    bus.Hangup();
    return 0;
}
