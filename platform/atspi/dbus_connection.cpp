// A D-Bus connection over a local stream socket: address parsing, the
// EXTERNAL authentication, Hello, serials and replies, and reading whole
// messages out of the stream as they arrive.
#include "dbus_connection.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace atspi::dbus {
namespace {

std::string Unescape(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '%' && i + 2 < v.size()) {
            out += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += v[i];
        }
    }
    return out;
}

using Clock = std::chrono::steady_clock;

// The longest the GUI thread waits for the bus: to take the connection, and
// to take what is written to it. A bus slower than that is given up.
constexpr std::chrono::milliseconds kConnectWait{500};
constexpr std::chrono::milliseconds kWriteWait{1000};
// While the bus answers the authentication, its lines are short ("OK " and
// a 32-digit identity): more than this unanswered is no bus.
constexpr std::size_t kMaxAuthBytes = 1024;
// What one call of OnReadable reads at most before it handles what is in
// and goes back to the event loop: a bus that never stops sending cannot
// keep the window from its own events.
constexpr std::size_t kReadPerCall = 256 * 1024;

// The milliseconds left until `deadline`, at least 0.
int MsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Connects the non-blocking socket within kConnectWait. A local listener
// whose queue is full refuses at once (EAGAIN) and is asked again; a
// connection in progress is waited for.
bool ConnectWithin(int fd, const sockaddr_un& address, socklen_t length) {
    const Clock::time_point deadline = Clock::now() + kConnectWait;
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return true;
        if (errno == EINPROGRESS || errno == EINTR) {
            pollfd p{fd, POLLOUT, 0};
            int ready;
            while ((ready = poll(&p, 1, MsUntil(deadline))) < 0 && errno == EINTR) {}
            int error = 0;
            socklen_t size = sizeof error;
            return ready > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        if (errno != EAGAIN) return false;
        const int left = MsUntil(deadline);
        if (left == 0) return false;
        poll(nullptr, 0, std::min(left, 20));
    }
}

}  // namespace

SocketAddress ParseAddress(const std::string& address) {
    std::size_t start = 0;
    while (start <= address.size()) {
        std::size_t end = address.find(';', start);
        if (end == std::string::npos) end = address.size();
        const std::string entry = address.substr(start, end - start);
        start = end + 1;
        if (entry.rfind("unix:", 0) != 0) continue;
        std::size_t at = 5;
        while (at < entry.size()) {
            std::size_t comma = entry.find(',', at);
            if (comma == std::string::npos) comma = entry.size();
            const std::string pair = entry.substr(at, comma - at);
            at = comma + 1;
            const std::size_t eq = pair.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = pair.substr(0, eq);
            if (key == "path" || key == "abstract") {
                bool hex_ok = true;
                const std::string value = pair.substr(eq + 1);
                for (std::size_t i = 0; i < value.size(); ++i)
                    if (value[i] == '%' &&
                        (i + 2 >= value.size() || !isxdigit(static_cast<unsigned char>(value[i + 1])) ||
                         !isxdigit(static_cast<unsigned char>(value[i + 2]))))
                        hex_ok = false;
                if (!hex_ok) continue;
                return {Unescape(value), key == "abstract"};
            }
        }
    }
    return {};
}

std::unique_ptr<Connection> Connection::Open(const std::string& address) {
    const SocketAddress where = ParseAddress(address);
    sockaddr_un sun{};
    sun.sun_family = AF_UNIX;
    const std::size_t room = sizeof sun.sun_path - (where.abstract ? 1 : 0);
    if (where.path.empty() || where.path.size() >= room) return nullptr;
    std::memcpy(sun.sun_path + (where.abstract ? 1 : 0), where.path.data(), where.path.size());
    // A path with its closing zero; an abstract name after its leading zero.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + where.path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    if (!ConnectWithin(fd, sun, length)) {
        close(fd);
        return nullptr;
    }
    std::unique_ptr<Connection> c(new Connection(fd));
    // The credentials byte, then EXTERNAL with the user id in hex digits
    // of its decimal text.
    char uid[32];
    std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(getuid()));
    std::string hello("\0AUTH EXTERNAL ", 15);
    for (const char* p = uid; *p; ++p) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*p));
        hello += hex;
    }
    hello += "\r\n";
    c->Write(std::vector<std::uint8_t>(hello.begin(), hello.end()));
    if (c->closed()) return nullptr;
    return c;
}

// Going quietly: nobody is told of a close the owner asked for.
Connection::~Connection() {
    on_closed = nullptr;
    Close();
}

void Connection::Close() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    replies_.clear();
    waiting_.clear();
    in_.clear();
    out_.clear();
    if (on_closed) on_closed();
}

void Connection::Write(const std::vector<std::uint8_t>& bytes) {
    if (fd_ < 0) return;
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    Flush();
}

void Connection::Flush() {
    const Clock::time_point deadline = Clock::now() + kWriteWait;
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < out_.size()) {
        const ssize_t n = send(fd_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            if (poll(&p, 1, MsUntil(deadline)) > 0 && (p.revents & POLLOUT)) continue;
        }
        Close();
        return;
    }
    out_.clear();
}

void Connection::Queue(Message m, ReplyHandler handler) {
    if (fd_ < 0) return;
    if (!authenticated_ || unique_name_.empty()) {
        waiting_.emplace_back(std::move(m), std::move(handler));
        return;
    }
    const std::uint32_t serial = next_serial_++;
    if (handler) replies_[serial] = std::move(handler);
    Write(Encode(m, serial));
}

void Connection::Call(Message call, ReplyHandler handler) {
    call.type = MessageType::MethodCall;
    Queue(std::move(call), std::move(handler));
}

void Connection::Send(Message message) {
    if (message.type == MessageType::MethodCall) message.flags |= kNoReplyExpected;
    Queue(std::move(message), nullptr);
}

void Connection::Reply(const Message& call, const std::string& signature, std::vector<std::uint8_t> body) {
    if (call.flags & kNoReplyExpected) return;
    Message m;
    m.type = MessageType::MethodReturn;
    m.reply_serial = call.serial;
    m.destination = call.sender;
    m.signature = signature;
    m.body = std::move(body);
    Send(std::move(m));
}

void Connection::ReplyError(const Message& call, const std::string& name, const std::string& text) {
    if (call.flags & kNoReplyExpected) return;
    Writer w;
    w.String(text);
    Message m;
    m.type = MessageType::Error;
    m.reply_serial = call.serial;
    m.destination = call.sender;
    m.error_name = name;
    m.signature = "s";
    m.body = w.Take();
    Send(std::move(m));
}

void Connection::OnReadable() {
    if (fd_ < 0) return;
    ++depth_;
    std::uint8_t chunk[16384];
    for (std::size_t read = 0; read < kReadPerCall;) {
        // Before the bus is trusted, no more than an authentication line.
        const std::size_t room = authenticated_ ? sizeof chunk : kMaxAuthBytes + 1 - in_.size();
        const ssize_t n = recv(fd_, chunk, std::min(room, sizeof chunk), 0);
        if (n > 0) {
            in_.insert(in_.end(), chunk, chunk + n);
            read += static_cast<std::size_t>(n);
            if (!authenticated_ && in_.size() > kMaxAuthBytes) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        Close();  // the bus hung up
        --depth_;
        return;
    }
    if (!authenticated_) {
        static constexpr char kLineEnd[] = "\r\n";
        const auto end = std::search(in_.begin(), in_.end(), kLineEnd, kLineEnd + 2);
        if (end != in_.end()) {
            const std::string line(in_.begin(), end);
            in_.erase(in_.begin(), end + 2);
            if (line.rfind("OK ", 0) != 0) {
                Close();
                --depth_;
                return;
            }
            authenticated_ = true;
            const std::string begin = "BEGIN\r\n";
            Write(std::vector<std::uint8_t>(begin.begin(), begin.end()));
            Message hello;
            hello.type = MessageType::MethodCall;
            hello.destination = "org.freedesktop.DBus";
            hello.path = "/org/freedesktop/DBus";
            hello.interface = "org.freedesktop.DBus";
            hello.member = "Hello";
            const std::uint32_t serial = next_serial_++;
            replies_[serial] = [this](const Message& reply) {
                Reader r(reply.body, reply.big_endian);
                unique_name_ = reply.type == MessageType::MethodReturn ? r.String() : std::string();
                if (unique_name_.empty()) {
                    Close();
                    return;
                }
                auto waiting = std::move(waiting_);
                waiting_.clear();
                for (auto& [m, handler] : waiting) Queue(std::move(m), std::move(handler));
                if (on_ready) on_ready();
            };
            Write(Encode(hello, serial));
        } else if (in_.size() > kMaxAuthBytes) {
            Close();  // a line longer than any the authentication has
            --depth_;
            return;
        }
    }
    // Each message leaves the buffer before it is handled: a handler that
    // runs a nested loop may read and handle the next ones meanwhile.
    while (authenticated_ && fd_ >= 0) {
        Message m;
        const long used = Decode(in_.data(), in_.size(), &m);
        if (used == 0) break;
        if (used < 0) {
            Close();
            break;
        }
        in_.erase(in_.begin(), in_.begin() + used);
        Handle(m);
    }
    --depth_;
}

void Connection::Handle(const Message& m) {
    if (m.type == MessageType::MethodReturn || m.type == MessageType::Error) {
        auto it = replies_.find(m.reply_serial);
        if (it == replies_.end()) return;
        ReplyHandler handler = std::move(it->second);
        replies_.erase(it);
        handler(m);
        return;
    }
    if (m.type == MessageType::MethodCall && on_call) on_call(m);
}

bool CallWithin(Connection& connection, Message call, int timeout_ms, Message* reply, Connection::ReplyHandler late) {
    struct Wait {
        bool waiting = true;
        bool answered = false;
        Message reply;
        Connection::ReplyHandler late;
    };
    auto wait = std::make_shared<Wait>();
    wait->late = std::move(late);
    connection.Call(std::move(call), [wait](const Message& m) {
        if (!wait->waiting) {
            if (wait->late) wait->late(m);
            return;
        }
        wait->answered = true;
        wait->reply = m;
    });
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!wait->answered && !connection.closed()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{connection.fd(), POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        connection.OnReadable();
    }
    wait->waiting = false;
    if (!wait->answered) return false;
    *reply = std::move(wait->reply);
    return true;
}

}  // namespace atspi::dbus
