// The built launcher on a private X server, as the end-to-end tests see
// it: started with the session's environment (or by any command, such as
// one that enters a private root), its window found, its client area
// compared with one of its pictures, and the pointer moved to client
// pixels.
#ifndef E2E_LAUNCHER_H
#define E2E_LAUNCHER_H

#include "launcher_size.h"
#include "startup_picture.h"
#include "x_session.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e {

using test_support::kLauncherHeight;
using test_support::kLauncherWidth;
using test_support::kPictureHeight;
using test_support::kPictureWidth;

// The picture `name` of res/ (menu_normal.bmp ...), decoded once.
const bench::Picture& ResPicture(const std::string& name);

// True once the client area of `window` (inside its one-pixel border, the
// window `scale` times the launcher's size) shows `picture` in `part`
// (client pixels; all of the picture by default), waiting up to 10 s;
// otherwise the first pixel that differs is written to stderr.
bool ShowsPicture(XSession& x, Window window, const bench::Picture& picture, int scale = 1,
                  Box part = {0, 0, kPictureWidth, kPictureHeight});

// The running launcher and the test's view of its window. Its window is
// None, and the test has failed, when none came within 10 s.
struct Launcher {
    // The built launcher, with the session's environment and `extra_env`.
    explicit Launcher(XSession& x, const std::vector<std::string>& extra_env = {});
    // The launcher as `argv` starts it, with `env` (ChildProcess's overrides).
    Launcher(XSession& x, const std::vector<std::string>& argv, const std::vector<std::string>& env);

    bool Shows(const bench::Picture& picture, int scale = 1, Box part = {0, 0, kPictureWidth, kPictureHeight}) {
        return ShowsPicture(session, window, picture, scale, part);
    }
    // Moves the pointer to client pixel (cx, cy) of the window at `scale`.
    void PointAt(int cx, int cy, int scale = 1);

    XSession& session;
    std::unique_ptr<ChildProcess> process;
    Window window = None;
};

}  // namespace e2e

#endif
