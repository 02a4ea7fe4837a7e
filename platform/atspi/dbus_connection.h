// One connection to a D-Bus bus over a local socket, driven by the GUI
// thread: it authenticates (EXTERNAL, as the process's user), says Hello,
// and then sends calls, replies and signals and hands what arrives to its
// handlers whenever the caller reports the socket readable. Every wait on
// the bus is bounded: connecting waits at most half a second for a bus
// that does not take the connection at once, a write that the bus does not
// take at once at most a second (the connection is then dropped), and one
// call of OnReadable reads a bounded amount. Before the bus has accepted
// the authentication it may send no more than a short line: beyond that
// the connection is dropped. Internal to platform/atspi.
#ifndef ATSPI_DBUS_CONNECTION_H
#define ATSPI_DBUS_CONNECTION_H

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dbus_wire.h"

namespace atspi::dbus {

// The socket a bus address names: the first "unix:path=" or
// "unix:abstract=" entry of a ';'-separated list, its value unescaped;
// empty where there is none (other transports are not spoken).
struct SocketAddress {
    std::string path;
    bool abstract = false;
};
SocketAddress ParseAddress(const std::string& address);

class Connection {
public:
    using ReplyHandler = std::function<void(const Message& reply)>;

    // Connects and starts authenticating; nullptr where the address names
    // no socket that accepts the connection within half a second.
    static std::unique_ptr<Connection> Open(const std::string& address);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The socket to watch; -1 once closed.
    int fd() const { return fd_; }
    bool closed() const { return fd_ < 0; }
    // Whether a handler of this connection is running (do not destroy it then).
    bool busy() const { return depth_ > 0; }
    // The bus's name for this connection, once ready.
    const std::string& unique_name() const { return unique_name_; }

    // Called once Hello has been answered.
    std::function<void()> on_ready;
    // Method calls addressed to this connection.
    std::function<void(const Message& call)> on_call;
    // The bus went away or broke the protocol; nothing is sent afterwards.
    std::function<void()> on_closed;

    // Sends a method call; `handler` gets its reply or error (never, where
    // the connection closes first).
    void Call(Message call, ReplyHandler handler);
    // Sends a signal, or anything else that wants no reply.
    void Send(Message message);
    // The return of `call` with `body` of `signature`.
    void Reply(const Message& call, const std::string& signature, std::vector<std::uint8_t> body);
    void ReplyError(const Message& call, const std::string& name, const std::string& text);

    // Reads what the bus sent (a bounded amount: call again while the
    // socket stays readable) and handles every complete message.
    void OnReadable();
    void Close();

private:
    explicit Connection(int fd) : fd_(fd) {}
    void Write(const std::vector<std::uint8_t>& bytes);
    void Flush();
    void Handle(const Message& m);
    void Queue(Message m, ReplyHandler handler);

    int fd_;
    bool authenticated_ = false;
    int depth_ = 0;
    std::uint32_t next_serial_ = 1;
    std::string unique_name_;
    std::vector<std::uint8_t> in_;
    std::vector<std::uint8_t> out_;
    // Messages given before the bus accepted us, sent right after Hello.
    std::vector<std::pair<Message, ReplyHandler>> waiting_;
    std::map<std::uint32_t, ReplyHandler> replies_;
};

// Sends `call` and waits at most `timeout_ms` for its reply, handling
// whatever else arrives meanwhile as OnReadable does (calls addressed to
// this connection are answered); true with the reply or error in `reply`,
// false where the time ran out or the connection closed first. A reply
// that comes later goes to `late` (which may be empty).
bool CallWithin(Connection& connection, Message call, int timeout_ms, Message* reply,
                Connection::ReplyHandler late = nullptr);

}  // namespace atspi::dbus

#endif
