// The far end of a bus connection for the harnesses of the bus stream and
// of the accessibility objects: a listening socket in the abstract
// namespace that Connection::Open reaches, and the accepted end, through
// which a harness sends what a bus would and reads back what the
// connection wrote, each message of it checked to be one a bus takes.
#ifndef TESTS_FUZZ_BUS_PEER_H
#define TESTS_FUZZ_BUS_PEER_H

#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbus_connection.h"
#include "dbus_wire.h"

class BusPeer {
public:
    BusPeer() {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        name_ = "fuzz-bus-" + std::to_string(getpid());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name_.data(), name_.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size());
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(listener_, 4) != 0) {
            std::perror("bus peer");
            std::abort();
        }
    }
    ~BusPeer() {
        Hangup();
        close(listener_);
    }

    // A connection to this bus, authenticating; the far end is accepted.
    std::unique_ptr<atspi::dbus::Connection> Open() {
        Hangup();
        auto connection = atspi::dbus::Connection::Open("unix:abstract=" + name_);
        if (!connection) std::abort();
        far_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (far_ < 0) std::abort();
        written_.clear();
        return connection;
    }

    // Sends `bytes` to the connection, letting it read whenever the socket
    // is full; false once the connection has closed.
    bool Send(atspi::dbus::Connection& connection, std::string_view bytes) {
        while (!bytes.empty()) {
            if (connection.closed()) return false;
            const ssize_t n = send(far_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
            else if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
            Drain();
            connection.OnReadable();
        }
        Drain();
        connection.OnReadable();
        Drain();
        return !connection.closed();
    }

    // Accepts the authentication and answers Hello (the connection's first
    // call), as a bus does; false where the connection closed instead.
    bool Accept(atspi::dbus::Connection& connection) {
        if (!Send(connection, "OK 0123456789abcdef0123456789abcdef\r\n")) return false;
        atspi::dbus::Writer w;
        w.String(":1.7");
        atspi::dbus::Message reply;
        reply.type = atspi::dbus::MessageType::MethodReturn;
        reply.reply_serial = 1;
        reply.signature = "s";
        reply.body = w.Take();
        const std::vector<std::uint8_t> bytes = atspi::dbus::Encode(reply, 1);
        return Send(connection, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Reads what the connection wrote and checks every whole message in
    // it: a D-Bus message whose body holds what its signature says.
    void Drain() {
        std::uint8_t chunk[65536];
        ssize_t n;
        while ((n = recv(far_, chunk, sizeof chunk, 0)) > 0) written_.insert(written_.end(), chunk, chunk + n);
        if (!begun_) {
            // The credentials byte and the authentication lines, up to BEGIN.
            static constexpr char kBegin[] = "BEGIN\r\n";
            const std::string text(written_.begin(), written_.end());
            const std::size_t at = text.find(kBegin);
            if (at == std::string::npos) return;
            written_.erase(written_.begin(), written_.begin() + static_cast<long>(at + 7));
            begun_ = true;
        }
        for (;;) {
            atspi::dbus::Message m;
            const long used = atspi::dbus::Decode(written_.data(), written_.size(), &m);
            if (used < 0) std::abort();  // the connection wrote no D-Bus message
            if (used == 0) break;
            written_.erase(written_.begin(), written_.begin() + used);
            atspi::dbus::Reader r(m.body, m.big_endian);
            std::string_view sig = m.signature;
            while (!sig.empty()) {
                const std::size_t length = atspi::dbus::SingleTypeLength(sig);
                if (length == 0) std::abort();
                r.Skip(sig.substr(0, length));
                sig.remove_prefix(length);
            }
            if (!r.ok()) std::abort();  // a body that is not what its signature says
        }
    }

    void Hangup() {
        if (far_ >= 0) close(far_);
        far_ = -1;
        begun_ = false;
        written_.clear();
    }

private:
    int listener_ = -1;
    int far_ = -1;
    std::string name_;
    bool begun_ = false;
    std::vector<std::uint8_t> written_;
};

#endif
