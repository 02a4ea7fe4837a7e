// A private X server for one end-to-end test: Xvfb on a display number it
// picks itself (-displayfd), optionally a window manager, a connection for
// the test to look with (XGetImage, XFixes, properties) and to drive input
// through (XTest). Everything it started is ended when it goes.
#ifndef E2E_X_SESSION_H
#define E2E_X_SESSION_H

#include "child_process.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct CursorShot {
    int width = 0;
    int height = 0;
    int xhot = 0;
    int yhot = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB
    bool operator==(const CursorShot&) const = default;
};

// Waits up to `timeout` for `done` to hold, looking every 20 ms.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);

class XSession {
public:
    struct Options {
        std::string window_manager;  // "openbox", "icewm" or empty for none
        int dpi = 0;                 // Xvfb's -dpi; 0 for its default
        bool shared_memory = true;   // false: Xvfb without MIT-SHM
        int width = 1280;            // the screen's size
        int height = 1024;
    };
    // Returns once the window manager manages windows and, for icewm, once
    // its taskbar has taken its part of the work area.
    explicit XSession(const Options& options);
    // A session that looks at and drives a server another program runs and
    // ends (the Xwayland of a compositor): it starts nothing, and ends only
    // its own connection.
    static std::unique_ptr<XSession> AttachTo(const std::string& display_name);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Display* dpy() const { return dpy_; }
    const std::string& display_name() const { return name_; }
    // The environment for programs on this server: DISPLAY, a private HOME
    // and a pinned cursor theme.
    std::vector<std::string> Env() const;
    // Kills the X server (the test's own connection goes with it).
    void KillServer();
    // Starts `window_manager` ("openbox" or "icewm") in place of the one
    // running, as a user switching desktops does; returns once the old one
    // has ended and the new one manages windows.
    void ReplaceWindowManager(const std::string& window_manager);

    // A viewable top-level client window other than `except` whose WM_CLASS
    // instance is `instance`, waiting up to 10 s for it; None when there is none.
    Window FindClient(const std::string& instance, Window except = None);
    // True while `window` exists and is viewable.
    bool Viewable(Window window);
    // True once `window` has the keyboard (the X input focus), waiting up to
    // 10 s: keys tapped before then go to whichever window had it.
    bool WaitForFocus(Window window);
    // Where the window is on the screen, and its size.
    Box Geometry(Window window);
    // The screen's pixels in `box`, 0x00RRGGBB, row by row.
    std::vector<std::uint32_t> Capture(Box box);
    std::uint32_t Pixel(int x, int y);
    CursorShot Cursor();
    Box WorkArea();

    std::string Text(Window window, const char* property);
    std::pair<std::string, std::string> WmClass(Window window);
    std::vector<std::string> AtomNames(Window window, const char* property);
    std::vector<unsigned long> Cardinals(Window window, const char* property);
    Window TransientFor(Window window);

    void MoveTo(int x, int y);
    void Click(unsigned button);
    void Key(unsigned long keysym, bool down);
    void Tap(unsigned long keysym);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    void RequestClose(Window window);

private:
    XSession() = default;
    void WaitForWindowManager(const std::string& window_manager);

    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> window_manager_;
    std::string home_;
    std::string name_;
    Display* dpy_ = nullptr;
};

// What a program on the server does once KillServer has run: it ends
// within 5 s, with `status` where one is given and otherwise with any
// status but 0, and writes exactly one line to stderr (a test failure
// otherwise).
void ExpectEndsWithOneLine(ChildProcess& process, std::optional<int> status = std::nullopt);

}  // namespace e2e

#endif
