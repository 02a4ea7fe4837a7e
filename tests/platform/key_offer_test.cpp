// The bridge's keys offered to the registry, against a stand-in bus on a
// local socket that answers NotifyListenersSync as told: the device event
// each key makes, a consumed press eating its repeats and its release, and
// a registry that does not answer in time holding the keys up once only.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dbus_connection.h"
#include "key_offer.h"
#include "windows.h"

namespace {

using namespace atspi;
using dbus::Message;
using dbus::MessageType;
using Clock = std::chrono::steady_clock;

// How the stand-in registry answers the next key: consumed or not, after
// a delay; or never.
struct Answer {
    bool consumed = false;
    int delay_ms = 0;
    bool never = false;
};

// A bus with one client: EXTERNAL accepted, Hello answered, and each
// NotifyListenersSync answered from `answers` (not consumed once they run
// out) and kept in `calls`.
class StandInBus {
public:
    // Set to true, the press this answers counts as taken by the registry, and the test expects
    // `Offer` to return true for it.
    StandInBus() {
        // The process id in the path keeps test processes running at the same time from sharing a
        // socket. Unlinking first removes a file left from an earlier run, which would make `bind`
        // fail.
        path_ = "/tmp/key-offer-test-" + std::to_string(getpid());
        unlink(path_.c_str());
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un sun{};
        sun.sun_family = AF_UNIX;
        // Copies at most one byte less than the field. Because `sun` is zero-initialised, the path
        // always stays NUL-terminated.
        std::strncpy(sun.sun_path, path_.c_str(), sizeof sun.sun_path - 1);
        bind(listener_, reinterpret_cast<sockaddr*>(&sun), sizeof sun);
        listen(listener_, 1);
        // Started only after `listen`, so the fixture's connect is queued in the backlog even
        // before `accept` runs.
        thread_ = std::thread([this] { Serve(); });
    }
    ~StandInBus() {
        // Shutting both sockets down ends a blocked `accept` or `read` in `Serve`, so `join` can
        // return. `stop_` ends the loop if a read completes instead.
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        if (client_ >= 0) shutdown(client_, SHUT_RDWR);
        thread_.join();
        close(listener_);
        if (client_ >= 0) close(client_);
        unlink(path_.c_str());
    }
    std::string address() const { return "unix:path=" + path_; }
    void Add(Answer a) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(a);
    }
    // Returns a copy, so the test can read the recorded calls without holding the lock while
    // `Serve` keeps appending.
    std::vector<Message> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    void Send(const Message& m) {
        // Each message takes the next serial, starting at 1, since D-Bus serials must be nonzero.
        const std::vector<std::uint8_t> bytes = dbus::Encode(m, serial_++);
        (void)!write(client_, bytes.data(), bytes.size());
    }
    void Reply(const Message& call, const std::string& signature, std::vector<std::uint8_t> body) {
        Message r;
        r.type = MessageType::MethodReturn;
        r.reply_serial = call.serial;
        // The same unique name that the `Hello` reply hands to the client.
        r.destination = ":1.1";
        r.signature = signature;
        r.body = std::move(body);
        Send(r);
    }
    void Serve() {
        client_ = accept(listener_, nullptr, nullptr);
        if (client_ < 0) return;
        std::vector<std::uint8_t> in;
        bool authenticated = false;
        std::uint8_t chunk[4096];
        while (!stop_) {
            const ssize_t n = read(client_, chunk, sizeof chunk);
            if (n <= 0) return;
            in.insert(in.end(), chunk, chunk + n);
            // Authentication is handled as a single line ended by "\r\n" and answered with an OK
            // line. Until the "\r\n" arrives, reading continues. The line and its two terminator
            // bytes are then dropped, so only binary traffic remains in `in`.
            if (!authenticated) {
                const std::string text(in.begin(), in.end());
                const std::size_t auth_end = text.find("\r\n");
                if (auth_end == std::string::npos) continue;
                const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
                (void)!write(client_, ok.data(), ok.size());
                in.erase(in.begin(), in.begin() + static_cast<long>(auth_end + 2));
                authenticated = true;
            }
            const std::string begin = "BEGIN\r\n";
            // BEGIN may come in the same read as the auth line or in a later one, so this check
            // runs on every pass.
            if (in.size() >= begin.size() && std::string(in.begin(), in.begin() + 7) == begin)
                in.erase(in.begin(), in.begin() + 7);
            for (;;) {
                Message m;
                // `Decode` reports the bytes one whole message used, or nothing while a message is
                // still partial. The loop therefore drains every complete message and keeps a
                // trailing fragment for the next read.
                const long used = dbus::Decode(in.data(), in.size(), &m);
                if (used <= 0) break;
                in.erase(in.begin(), in.begin() + used);
                if (m.member == "Hello") {
                    dbus::Writer w;
                    w.String(":1.1");
                    Reply(m, "s", w.Take());
                } else if (m.member == "NotifyListenersSync") {
                    Answer a;
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        calls_.push_back(m);
                        if (!answers_.empty()) {
                            a = answers_.front();
                            answers_.pop_front();
                        }
                    }
                    // The call stays recorded in `calls_` but gets no reply, so the client's wait
                    // can only end by timing out.
                    if (a.never) continue;
                    // The sleep runs on the only serving thread, so it also holds back reading and
                    // answering every later call until it ends.
                    std::this_thread::sleep_for(std::chrono::milliseconds(a.delay_ms));
                    dbus::Writer w;
                    w.Bool(a.consumed);
                    Reply(m, "b", w.Take());
                }
            }
        }
    }

    std::string path_;
    int listener_ = -1;
    int client_ = -1;
    // Atomic because the destructor writes it on the test thread while `Serve` reads it.
    std::atomic<bool> stop_{false};
    std::uint32_t serial_ = 1;
    // Guards only `answers_` and `calls_`, the state shared by `Add`, `calls` and `Serve`.
    std::mutex mutex_;
    std::deque<Answer> answers_;
    std::vector<Message> calls_;
    std::thread thread_;
};

class KeyOfferTest : public ::testing::Test {
protected:
    // Pumps the connection until the `Hello` reply gives it a unique name, the connection closes,
    // or five seconds pass. Each test then asserts that a name arrived.
    KeyOfferTest() {
        connection_ = dbus::Connection::Open(bus_.address());
        const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
        while (connection_ && connection_->unique_name().empty() && !connection_->closed() && Clock::now() < end) {
            usleep(1000);
            connection_->OnReadable();
        }
    }

    static display::InputEvent Key(unsigned vk, bool down, bool repeat = false) {
        display::InputEvent e;
        e.kind = display::InputEvent::Kind::Key;
        e.vk = vk;
        e.down = down;
        e.repeat = repeat;
        // Every key gets the same native data whatever `vk` is, so the tests tell keys apart by
        // `vk`, `down` and `repeat`. A test needing other native data overrides it.
        e.native = {.code = 36, .sym = 0xFF0D, .state = 0x10, .time = 4321, .text = "\r", .name = "Return"};
        return e;
    }

    StandInBus bus_;
    std::unique_ptr<dbus::Connection> connection_;
};

// Only one answer is queued. The repeat and the release are therefore answered "not consumed" by
// the bus, yet `Offer` still returns true for them because their press was consumed.
TEST_F(KeyOfferTest, EachKeyIsADeviceEventAndAConsumedPressEatsItsRepeatsAndRelease) {
    ASSERT_TRUE(connection_ && !connection_->unique_name().empty());
    KeyOffer offer(*connection_);
    bus_.Add({.consumed = true});
    EXPECT_TRUE(offer.Offer(Key(VK_RETURN, true)));
    EXPECT_TRUE(offer.Offer(Key(VK_RETURN, true, true)));  // not consumed itself: the press's
    EXPECT_TRUE(offer.Offer(Key(VK_RETURN, false)));
    EXPECT_FALSE(offer.Offer(Key(VK_RETURN, true)));  // a fresh press, not consumed
    EXPECT_FALSE(offer.Offer(Key(VK_RETURN, false)));
    const std::vector<Message> calls = bus_.calls();
    ASSERT_EQ(calls.size(), 5u);  // each of them offered
    const Message& first = calls[0];
    EXPECT_EQ(first.destination, "org.a11y.atspi.Registry");
    EXPECT_EQ(first.path, "/org/a11y/atspi/registry/deviceeventcontroller");
    EXPECT_EQ(first.interface, "org.a11y.atspi.DeviceEventController");
    EXPECT_EQ(first.signature, "(uinnisb)");
    dbus::Reader r(first.body, first.big_endian);
    r.BeginStruct();
    // The struct's first field is the event type: 0 for a press, 1 for a release. The next is the
    // native sym, and the two 16-bit fields are skipped.
    EXPECT_EQ(r.Uint32(), 0u);  // pressed
    EXPECT_EQ(r.Int32(), 0xFF0D);
    r.Skip("n");
    r.Skip("n");
    EXPECT_EQ(r.Int32(), 4321);
    EXPECT_EQ(r.String(), "Return");  // the name: "\r" does not print
    // False marks the key as not text, since the name stands in for its unprintable text.
    EXPECT_FALSE(r.Bool());
    EXPECT_TRUE(r.ok());
    dbus::Reader release(calls[2].body, calls[2].big_endian);
    release.BeginStruct();
    EXPECT_EQ(release.Uint32(), 1u);  // released
}

// With one printable character as text, the string field is "a" and the text flag is set.
TEST_F(KeyOfferTest, AKeyPrintingOneCharacterIsText) {
    ASSERT_TRUE(connection_ && !connection_->unique_name().empty());
    KeyOffer offer(*connection_);
    display::InputEvent a = Key('A', true);
    a.native = {.code = 38, .sym = 'a', .state = 0, .time = 1, .text = "a", .name = "a"};
    EXPECT_FALSE(offer.Offer(a));
    const std::vector<Message> calls = bus_.calls();
    ASSERT_EQ(calls.size(), 1u);
    dbus::Reader r(calls[0].body, calls[0].big_endian);
    r.BeginStruct();
    r.Skip("u");
    r.Skip("i");
    r.Skip("n");
    r.Skip("n");
    r.Skip("i");
    EXPECT_EQ(r.String(), "a");
    EXPECT_TRUE(r.Bool());
}

TEST_F(KeyOfferTest, ARegistryThatDoesNotAnswerInTimeHoldsTheKeysUpOnce) {
    ASSERT_TRUE(connection_ && !connection_->unique_name().empty());
    KeyOffer offer(*connection_);
    // The answer comes 600 ms after the call, later than the key wait, so `Offer` gives up and
    // returns false. The second answer is never sent, for the release.
    bus_.Add({.consumed = true, .delay_ms = 600});  // too late: the key is the launcher's
    bus_.Add({.never = true});
    auto timed = [&](const display::InputEvent& key, bool* eaten) {
        const Clock::time_point start = Clock::now();
        *eaten = offer.Offer(key);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    bool eaten = true;
    const auto first = timed(Key(VK_RETURN, true), &eaten);
    EXPECT_FALSE(eaten);
    // A few milliseconds of slack below the wait allows for clock rounding. The upper bound allows
    // for scheduling.
    EXPECT_GE(first, kKeyAnswerWaitMs - 5);
    EXPECT_LT(first, kKeyAnswerWaitMs + 300);
    // While that answer is late, keys are offered without waiting.
    const auto second = timed(Key(VK_RETURN, false), &eaten);
    EXPECT_FALSE(eaten);
    EXPECT_LT(second, kKeyAnswerWaitMs / 2);
    // Once the late answer came (the connection read it), keys wait again.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    connection_->OnReadable();
    bus_.Add({.consumed = true});
    EXPECT_TRUE(offer.Offer(Key('B', true)));
}

}  // namespace
