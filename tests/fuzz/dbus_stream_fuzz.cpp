// Fuzzes what the accessibility bridge's bus connection reads from its
// socket: the input's first byte is the size of the pieces in which the
// rest arrives (0: all at once), and the rest is what a bus would send,
// from the answer to the authentication on (a line ending in "\r\n") to the
// messages that follow (replies, among them Hello's, calls and signals),
// reassembled from the pieces. A call gets an answer and a reply reaches
// its handler; everything the connection writes back must be D-Bus.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bus_peer.h"

namespace {

using atspi::dbus::Connection;
using atspi::dbus::Message;

// A question such as the bridge asks once the bus has taken it: its reply
// is read as the status properties are (a{sv}).
void AskOnReady(Connection& connection) {
    connection.on_ready = [&connection] {
        Message ask;
        ask.destination = "org.a11y.Bus";
        ask.path = "/org/a11y/bus";
        ask.interface = "org.freedesktop.DBus.Properties";
        ask.member = "GetAll";
        connection.Call(std::move(ask), [](const Message& reply) {
            atspi::dbus::Reader r(reply.body, reply.big_endian);
            const std::size_t end = r.BeginArray(8);
            while (r.InArray(end)) {
                r.BeginStruct();
                r.String();
                r.Skip(r.Signature());
            }
        });
    };
    connection.on_call = [&connection](const Message& call) {
        atspi::dbus::Writer w;
        w.String(call.member);
        if (call.member.empty()) connection.ReplyError(call, "org.freedesktop.DBus.Error.UnknownMethod", "none");
        else connection.Reply(call, "s", w.Take());
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static BusPeer bus;
    if (size == 0) return 0;
    const std::size_t piece = data[0] == 0 ? size : data[0];
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    std::unique_ptr<Connection> connection = bus.Open();
    AskOnReady(*connection);
    while (!stream.empty() && !connection->closed()) {
        const std::string_view part = stream.substr(0, piece);
        stream.remove_prefix(part.size());
        bus.Send(*connection, part);
    }
    connection.reset();
    bus.Hangup();
    return 0;
}
