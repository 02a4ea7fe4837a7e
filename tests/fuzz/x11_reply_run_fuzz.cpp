// Fuzzes the capture of X replies by a reply run (ReplyRun's asynchronous
// reply handler), against an X server played by the harness: a listener
// on a display number of its own, which answers the connection set-up and
// every request in order. While a run is out, each answer is made from the
// input: an error in place of the reply, events before it, and a reply of
// any length and content (with the right sequence number, as any server
// sends it). The input's first bytes choose the run's requests (property,
// tree, extension, atom and focus questions, and a synchronous Xlib call
// among them) and the most bytes a reply may keep. Every reply handed
// over must be empty or hold its head and at most that many bytes, and
// reading it as the backend does must stay within it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "x11_reply_run.h"
#include "x11_window_replies.h"

namespace {

using namespace display::x11;

// The input of the run that is out, taken byte by byte by the server.
struct Script {
    std::mutex lock;
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    std::atomic<bool> active{false};

    std::uint8_t Take() {
        std::lock_guard<std::mutex> hold(lock);
        return at < bytes.size() ? bytes[at++] : 0;
    }
    void TakeInto(std::uint8_t* out, std::size_t n) {
        std::lock_guard<std::mutex> hold(lock);
        const std::size_t have = std::min(n, bytes.size() - std::min(at, bytes.size()));
        if (have > 0) std::memcpy(out, bytes.data() + at, have);
        std::memset(out + have, 0, n - have);
        at += have;
    }
};
Script g_script;

bool ReadAll(int fd, void* into, std::size_t n) {
    auto* p = static_cast<std::uint8_t*>(into);
    while (n > 0) {
        const ssize_t got = read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* from, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(from);
    while (n > 0) {
        const ssize_t put = send(fd, p, n, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

template <typename T>
void Put(std::vector<std::uint8_t>& out, T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// The set-up reply: one screen of 640x480 at depth 24, one TrueColor visual.
std::vector<std::uint8_t> SetupReply() {
    const std::string vendor = "fuzz";
    std::vector<std::uint8_t> d;
    Put<std::uint32_t>(d, 1);           // release
    Put<std::uint32_t>(d, 0x00200000);  // resource id base
    Put<std::uint32_t>(d, 0x001FFFFF);  // resource id mask
    Put<std::uint32_t>(d, 0);           // motion buffer
    Put<std::uint16_t>(d, static_cast<std::uint16_t>(vendor.size()));
    Put<std::uint16_t>(d, 0xFFFF);  // maximum request length
    d.insert(d.end(), {1, 2, 0, 0, 32, 32, 8, 255, 0, 0, 0, 0});
    d.insert(d.end(), vendor.begin(), vendor.end());
    d.resize((d.size() + 3) / 4 * 4);
    d.insert(d.end(), {1, 1, 32, 0, 0, 0, 0, 0, 24, 32, 32, 0, 0, 0, 0, 0});  // pixmap formats
    Put<std::uint32_t>(d, 0x100);                                             // root
    Put<std::uint32_t>(d, 0x20);                                              // colormap
    Put<std::uint32_t>(d, 0xFFFFFF);
    Put<std::uint32_t>(d, 0);
    Put<std::uint32_t>(d, 0);  // input masks
    for (std::uint16_t v : {640, 480, 170, 127, 1, 1}) Put<std::uint16_t>(d, v);
    Put<std::uint32_t>(d, 0x21);  // root visual
    d.insert(d.end(), {0, 0, 24, 1});
    d.insert(d.end(), {24, 0, 1, 0, 0, 0, 0, 0});  // depth 24, one visual
    Put<std::uint32_t>(d, 0x21);
    d.insert(d.end(), {4, 8, 0, 1});  // TrueColor, 8 bits, 256 entries
    for (std::uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu, 0u}) Put<std::uint32_t>(d, mask);
    std::vector<std::uint8_t> out = {1, 0, 11, 0, 0, 0};
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(d.size() / 4));
    out.insert(out.end(), d.begin(), d.end());
    return out;
}

// Requests that have a reply (of those Xlib and the run send).
bool HasReply(std::uint8_t opcode) {
    switch (opcode) {
    case 3:
    case 14:
    case 15:
    case 16:
    case 17:
    case 20:
    case 21:
    case 23:
    case 38:
    case 40:
    case 43:
    case 44:
    case 47:
    case 52:
    case 84:
    case 91:
    case 92:
    case 97:
    case 98:
    case 99:
    case 101:
    case 103:
    case 106:
    case 108:
    case 117:
    case 119: return true;
    default: return false;
    }
}

// The answer to request `sequence` from the script: events, then an error
// or a reply of the length the script gives (at most 256 KB).
bool AnswerFromScript(int fd, std::uint16_t sequence) {
    const std::uint8_t control = g_script.Take();
    for (int i = 0; i < (control >> 1 & 3); ++i) {
        std::uint8_t event[32];
        g_script.TakeInto(event, sizeof event);
        event[0] = static_cast<std::uint8_t>(2 + event[0] % 33);  // a core event, never a generic one
        std::memcpy(event + 2, &sequence, 2);
        if (!WriteAll(fd, event, sizeof event)) return false;
    }
    std::uint8_t head[32];
    g_script.TakeInto(head, sizeof head);
    std::memcpy(head + 2, &sequence, 2);
    if (control & 1) {
        head[0] = 0;
        head[1] = static_cast<std::uint8_t>(1 + head[1] % 17);
        return WriteAll(fd, head, sizeof head);
    }
    head[0] = 1;
    std::uint32_t units;
    std::memcpy(&units, head + 4, 4);
    units %= 65537;
    std::memcpy(head + 4, &units, 4);
    std::vector<std::uint8_t> reply(head, head + 32);
    reply.resize(32 + std::size_t{units} * 4);
    g_script.TakeInto(reply.data() + 32, reply.size() - 32);
    return WriteAll(fd, reply.data(), reply.size());
}

void Serve(int listener) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    std::uint8_t setup[12];
    if (fd < 0 || !ReadAll(fd, setup, sizeof setup)) std::abort();
    std::uint16_t name, data;
    std::memcpy(&name, setup + 6, 2);
    std::memcpy(&data, setup + 8, 2);
    std::vector<std::uint8_t> auth((name + 3u) / 4 * 4 + (data + 3u) / 4 * 4);
    if (!ReadAll(fd, auth.data(), auth.size())) std::abort();
    const std::vector<std::uint8_t> reply = SetupReply();
    if (!WriteAll(fd, reply.data(), reply.size())) std::abort();
    std::uint16_t sequence = 0;
    for (;;) {
        std::uint8_t request[4];
        if (!ReadAll(fd, request, sizeof request)) std::_Exit(0);  // the harness has ended
        std::uint16_t units;
        std::memcpy(&units, request + 2, 2);
        std::vector<std::uint8_t> rest(units > 0 ? units * 4u - 4 : 0);
        if (!ReadAll(fd, rest.data(), rest.size())) std::_Exit(0);
        ++sequence;
        if (!HasReply(request[0])) continue;
        if (g_script.active) {
            if (!AnswerFromScript(fd, sequence)) std::_Exit(0);
            continue;
        }
        std::uint8_t plain[32] = {1};
        std::memcpy(plain + 2, &sequence, 2);
        if (!WriteAll(fd, plain, sizeof plain)) std::_Exit(0);
    }
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

Display* Connect() {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A display number no X server of the machine takes (they count up
    // from 0), in the abstract namespace, where Xlib looks first; the
    // next one where another harness has it.
    int number = 40000 + getpid() % 20000;
    for (int tries = 0;; ++tries, ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0) break;
        if (errno != EADDRINUSE || tries == 100) {
            std::perror("fake X server");
            std::abort();
        }
    }
    if (listen(listener, 1) != 0) std::abort();
    std::thread(Serve, listener).detach();
    // No authority file: the set-up carries no authentication.
    setenv("XAUTHORITY", "/nonexistent", 1);
    Display* dpy = XOpenDisplay((":" + std::to_string(number)).c_str());
    if (!dpy) std::abort();
    XSetErrorHandler(IgnoreErrors);
    return dpy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Display* const dpy = Connect();
    if (size < 3) return 0;
    // Two bytes of the most kept, and up to eight requests, one byte each
    // (the first byte above 7 ends the list).
    const std::size_t most = 1 + (data[0] | data[1] << 8);
    std::size_t at = 2;
    std::vector<std::uint8_t> kinds;
    while (at < size && kinds.size() < 8 && data[at] < 8) kinds.push_back(data[at++]);
    if (at < size) ++at;
    {
        std::lock_guard<std::mutex> hold(g_script.lock);
        g_script.bytes.assign(data + at, data + size);
        g_script.at = 0;
    }
    g_script.active = true;
    std::vector<ReplyBytes> replies;
    {
        ReplyRun run(dpy, most);
        for (std::uint8_t kind : kinds) {
            switch (kind) {
            case 0: run.GetProperty(0x100, XA_WM_CLASS, XA_STRING, 1024); break;
            case 1: run.GetProperty(0x100, XA_CARDINAL, XA_CARDINAL, 4); break;
            case 2: run.QueryTree(0x100); break;
            case 3: run.QueryExtension("RANDR"); break;
            case 4: run.InternAtom("AT_SPI_BUS", true); break;
            case 5: run.GetInputFocus(); break;
            case 6: {
                // Another's round trip in the middle of the run.
                Window focus;
                int revert;
                XGetInputFocus(dpy, &focus, &revert);
                break;
            }
            default: (void)run.Answered(); break;
            }
        }
        replies = run.Finish();
    }
    g_script.active = false;
    while (XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
    }
    for (const ReplyBytes& reply : replies) {
        if (!reply.empty() && (reply.size() < 32 || reply.size() > std::max<std::size_t>(most, 32))) std::abort();
        (void)WmClassReply(reply);
        (void)Card32Reply(reply, XA_CARDINAL, 4);
        (void)Card8Reply(reply, XA_STRING, 256);
        (void)InternAtomReply(reply);
        (void)PropertyTypeIs(reply, XA_STRING);
        (void)TreeReplyChildren(reply, 8192);
    }
    return 0;
}
