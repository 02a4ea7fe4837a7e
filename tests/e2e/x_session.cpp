// The private X server of an end-to-end test and the test's looks at it.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

// Installed before each connection opens, and Xlib keeps one handler per process; returning 0
// makes protocol errors (such as BadWindow when a window goes away during a query) be ignored.
// Otherwise Xlib's default handler would end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The display (":N") whose number Xvfb writes to its -displayfd descriptor.
std::string ReadDisplayName(int fd) {
    // The name is built from ':' plus the bytes read up to the newline, so "99\n" becomes ":99".
    // The 100 ms poll lets the 15 s deadline be checked. A read that returns EOF or fails ends the
    // loop and falls through to the throw.
    std::string name(1, ':');
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return name;
        name += c;
    }
    throw std::runtime_error("Xvfb did not report its display");
}

// Only one item of the property is requested; the manager counts as announced when the root holds
// exactly one XA_WINDOW value there.
bool WindowManagerReady(Display* dpy) {
    Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    bool ready = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                    &remaining, &data) == Success &&
                 count == 1;
    if (data) XFree(data);
    return ready;
}

// True once the window manager takes a new window under its care: a test
// window mapped now gets reparented into a frame. Before that a manager may
// have announced itself but not yet answer map requests.
bool WindowManagerManages(Display* dpy) {
    // A fresh 10 by 10 probe is made on each call. XSync makes the map request reach the server
    // before polling starts, so the 500 ms wait measures the manager's own delay.
    Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(dpy, probe);
    XSync(dpy, False);
    const bool managed = WaitUntil(
        [&] {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            // A failing query counts as not yet managed and is tried again.
            if (!XQueryTree(dpy, probe, &root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            return parent != root;
        },
        500ms);
    // The probe is destroyed whether or not it was managed, so a failed attempt leaves no window
    // behind for the next try.
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
    return managed;
}

// Depth-first search. A window is tested first: it must not be `except`, its WM_CLASS instance
// must equal `instance`, and it must be viewable. Its children are searched even when it fails, or
// when it is `except` itself. XQueryTree lists children bottom to top, so the reversed loop visits
// the topmost first.
Window FindInTree(Display* dpy, Window window, const std::string& instance, Window except) {
    XClassHint hint{};
    if (window != except && XGetClassHint(dpy, window, &hint)) {
        const bool match = hint.res_name && instance == hint.res_name;
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        XWindowAttributes attributes{};
        if (match && XGetWindowAttributes(dpy, window, &attributes) && attributes.map_state == IsViewable) {
            return window;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(dpy, window, &root, &parent, &children, &count)) {
        for (unsigned i = count; i-- > 0 && found == None;) { found = FindInTree(dpy, children[i], instance, except); }
        if (children) XFree(children);
    }
    return found;
}

// The private HOME of the programs on one session.
std::string TemporaryHome() {
    // mkdtemp replaces the Xs in place and creates the folder with mode 0700; the array must stay
    // writable for that.
    char home[] = "/tmp/e2e-home-XXXXXX";
    if (!mkdtemp(home)) throw std::runtime_error("mkdtemp");
    return home;
}

}  // namespace

// `done` is always called at least once, then again every 20 ms. The result is false only after a
// check fails past the deadline. With 500 ms that is about 26 checks.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

XSession::XSession(const Options& options) : home_(TemporaryHome()) {
    int fds[2];
    // O_CLOEXEC keeps both ends out of other children. The write end is handed to the Xvfb child,
    // whose command line names descriptor 3.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> argv = {
        "Xvfb",     "-displayfd", "3",
        "-noreset", "-nolisten",  "tcp",
        "-screen",  "0",          std::to_string(options.width) + "x" + std::to_string(options.height) + "x24"};
    // -extension MIT-SHM disables that extension on the server, so its clients cannot use shared
    // memory.
    if (!options.shared_memory) {
        argv.push_back("-extension");
        argv.push_back("MIT-SHM");
    }
    // A dpi of zero or below leaves Xvfb's own default.
    if (options.dpi > 0) {
        argv.push_back("-dpi");
        argv.push_back(std::to_string(options.dpi));
    }
    server_ = std::make_unique<ChildProcess>(argv, std::vector<std::string>{}, fds[1]);
    // The parent's write end must be closed here. If Xvfb then dies, the read end sees EOF and
    // ReadDisplayName throws at once instead of waiting 15 s.
    close(fds[1]);
    name_ = ReadDisplayName(fds[0]);
    close(fds[0]);
    XSetErrorHandler(IgnoreXError);
    dpy_ = XOpenDisplay(name_.c_str());
    if (!dpy_) throw std::runtime_error("cannot connect to " + name_);
    // The manager gets Env(), so it runs with the session's private HOME. Construction does not
    // return until the manager reparents windows, and throws otherwise.
    if (!options.window_manager.empty()) {
        window_manager_ = std::make_unique<ChildProcess>(std::vector<std::string>{options.window_manager}, Env());
        WaitForWindowManager(options.window_manager);
    }
}

std::unique_ptr<XSession> XSession::AttachTo(const std::string& display_name) {
    // An attached session starts neither a server nor a manager, so the destructor only closes the
    // connection and removes the home folder.
    std::unique_ptr<XSession> session(new XSession);
    session->home_ = TemporaryHome();
    session->name_ = display_name;
    XSetErrorHandler(IgnoreXError);
    session->dpy_ = XOpenDisplay(display_name.c_str());
    if (!session->dpy_) throw std::runtime_error("cannot connect to " + display_name);
    return session;
}

XSession::~XSession() {
    // The connection is closed before the children are signalled, so the server's end cannot reach
    // Xlib's I/O error handler. The manager goes first, then the server.
    if (dpy_) XCloseDisplay(dpy_);
    // Asked to end, the server removes its socket; killed, it would leave it.
    for (ChildProcess* child : {window_manager_.get(), server_.get()}) {
        if (!child) continue;
        child->Signal(SIGTERM);
        child->WaitExit(5s);
    }
    window_manager_.reset();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

std::vector<std::string> XSession::Env() const {
    // Each program started on the session gets these, so config, cache and data stay in the
    // private home, and the cursor theme and size are the same on every run.
    return {"DISPLAY=" + name_,
            "HOME=" + home_,
            "XDG_CONFIG_HOME=" + home_ + "/config",
            "XDG_CACHE_HOME=" + home_ + "/cache",
            "XDG_DATA_HOME=" + home_ + "/data",
            "XCURSOR_THEME=Adwaita",
            "XCURSOR_SIZE=24"};
}

void XSession::KillServer() {
    // The test's connection is closed first: once the server is dead,
    // closing it would end this process through Xlib's I/O error handler.
    XCloseDisplay(dpy_);
    // dpy_ becomes null. The destructor checks for that, but every other method here uses the
    // connection and must not be called after this.
    dpy_ = nullptr;
    server_->Signal(SIGKILL);
    server_->WaitExit(10s);
}

void XSession::ReplaceWindowManager(const std::string& window_manager) {
    // The new manager starts with --replace before the old one is awaited. It takes over, the old
    // one should exit, and an old one still running after 15 s throws.
    auto next = std::make_unique<ChildProcess>(std::vector<std::string>{window_manager, "--replace"}, Env());
    if (window_manager_ && !window_manager_->WaitExit(15s)) throw std::runtime_error("the window manager stayed");
    window_manager_ = std::move(next);
    WaitForWindowManager(window_manager);
}

void XSession::WaitForWindowManager(const std::string& window_manager) {
    // Both checks are needed: a manager can announce itself before it answers map requests.
    if (!WaitUntil([&] { return WindowManagerReady(dpy_) && WindowManagerManages(dpy_); }, 15s)) {
        throw std::runtime_error(window_manager + " did not start");
    }
    // icewm's taskbar shrinks the work area once it reserves its space. For example, a 1024 by 768
    // screen reports a height below 768.
    if (window_manager == "icewm" &&
        !WaitUntil([&] { return WorkArea().height < DisplayHeight(dpy_, DefaultScreen(dpy_)); }, 15s)) {
        throw std::runtime_error("icewm showed no taskbar");
    }
}

// FindInTree is retried until a match appears or WaitUntil's timeout passes. None means no
// viewable window with that instance was found.
Window XSession::FindClient(const std::string& instance, Window except) {
    Window found = None;
    WaitUntil([&] {
        found = FindInTree(dpy_, DefaultRootWindow(dpy_), instance, except);
        return found != None;
    });
    return found;
}

bool XSession::Viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(dpy_, window, &attributes) && attributes.map_state == IsViewable;
}

bool XSession::WaitForFocus(Window window) {
    return WaitUntil([&] {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(dpy_, &focus, &revert);
        return focus == window;
    });
}

// The origin is translated to root coordinates. If the attributes cannot be read, the zeroed
// struct gives a 0 by 0 box.
Box XSession::Geometry(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(dpy_, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

// Pixels come from the root window, so whatever is stacked over the box shows too. They are
// row-major and masked to 0xRRGGBB. A failed XGetImage, for example for a box reaching off the
// screen, gives an empty vector.
std::vector<std::uint32_t> XSession::Capture(Box box) {
    std::vector<std::uint32_t> out;
    XImage* image = XGetImage(dpy_, DefaultRootWindow(dpy_), box.x, box.y, static_cast<unsigned>(box.width),
                              static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(box.width) * box.height);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x)
            out.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return out;
}

std::uint32_t XSession::Pixel(int x, int y) {
    auto pixels = Capture({x, y, 1, 1});
    // 0xFFFFFFFF cannot come from a masked pixel, so it marks a failed read.
    return pixels.empty() ? 0xFFFFFFFF : pixels[0];
}

CursorShot XSession::Cursor() {
    CursorShot shot;
    XFixesCursorImage* image = XFixesGetCursorImage(dpy_);
    if (!image) return shot;
    shot.width = image->width;
    shot.height = image->height;
    shot.xhot = image->xhot;
    shot.yhot = image->yhot;
    // Each ARGB value is held in an unsigned long and is narrowed to 32 bits here.
    for (int i = 0; i < image->width * image->height; ++i) {
        shot.pixels.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    }
    XFree(image);
    return shot;
}

Box XSession::WorkArea() {
    Atom property = XInternAtom(dpy_, "_NET_WORKAREA", False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    // When the property is missing or not four values long, the whole screen is used. Otherwise
    // the first four cardinals (x, y, width, height) are taken, which Xlib hands back as longs.
    Box box{0, 0, DisplayWidth(dpy_, 0), DisplayHeight(dpy_, 0)};
    if (XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), property, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        count == 4) {
        const auto* v = reinterpret_cast<const long*>(data);
        box = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    }
    if (data) XFree(data);
    return box;
}

std::string XSession::Text(Window window, const char* property) {
    Atom atom = XInternAtom(dpy_, property, False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::string text;
    // Up to 1024 32-bit units (4096 bytes) of any type are read. Only 8-bit data counts, and for
    // that format `count` is the number of bytes.
    if (XGetWindowProperty(dpy_, window, atom, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining,
                           &data) == Success &&
        format == 8 && data) {
        text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return text;
}

std::pair<std::string, std::string> XSession::WmClass(Window window) {
    XClassHint hint{};
    std::pair<std::string, std::string> out;
    if (XGetClassHint(dpy_, window, &hint)) {
        out = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    return out;
}

std::vector<std::string> XSession::AtomNames(Window window, const char* property) {
    Atom atom = XInternAtom(dpy_, property, False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    // At most 64 atoms are read; an atom without a name gives "".
    if (XGetWindowProperty(dpy_, window, atom, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data) ==
            Success &&
        format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(dpy_, atoms[i]);
            names.emplace_back(name ? name : "");
            if (name) XFree(name);
        }
    }
    if (data) XFree(data);
    return names;
}

std::vector<unsigned long> XSession::Cardinals(Window window, const char* property) {
    Atom atom = XInternAtom(dpy_, property, False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Format-32 data comes back from Xlib as an array of longs, one per value.
    if (XGetWindowProperty(dpy_, window, atom, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        format == 32 && data) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
}

Window XSession::TransientFor(Window window) {
    // `owner` starts as None, so a window without the hint gives None.
    Window owner = None;
    XGetTransientForHint(dpy_, window, &owner);
    return owner;
}

void XSession::MoveTo(int x, int y) {
    // Screen -1 means the pointer's current screen. XSync returns only after the server has
    // processed the motion.
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    XSync(dpy_, False);
}

void XSession::Click(unsigned button) {
    // Press and release go out back to back, so the click lands wherever the pointer is at that
    // moment.
    XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
    XSync(dpy_, False);
}

void XSession::Key(unsigned long keysym, bool down) {
    // A keysym with no keycode on the server maps to 0.
    XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, keysym), down, CurrentTime);
    XSync(dpy_, False);
}

void XSession::Tap(unsigned long keysym) {
    Key(keysym, true);
    Key(keysym, false);
}

void XSession::RequestClose(Window window) {
    // This sends the same WM_DELETE_WINDOW message a window manager sends. With an empty event
    // mask it goes to the client that created the window.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, window, False, NoEventMask, &event);
    XSync(dpy_, False);
}

void ExpectEndsWithOneLine(ChildProcess& process, std::optional<int> status) {
    // The ASSERT returns only from this helper, not from the calling test. Without `status`, any
    // non-zero exit passes. Errors must hold exactly one newline, so a single line of output.
    const std::optional<int> ended = process.WaitExit(5s);
    ASSERT_TRUE(ended.has_value()) << "still running after the server went";
    if (status) EXPECT_EQ(*ended, *status);
    else EXPECT_NE(*ended, 0);
    const std::string errors = process.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace e2e
