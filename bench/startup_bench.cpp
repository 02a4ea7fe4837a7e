// Start-up benchmark: from exec to the first complete frame on the X server
// (the whole plain picture readable from the new window), and the peak RSS,
// for each program named on the command line, in alternating rounds on the
// X server of $DISPLAY. The server tells of new windows (CreateNotify) and
// of drawing into them (XDamage); after each damage the window's pixels are
// compared with the picture.
//
//   startup_bench PICTURE.bmp ROUNDS NAME=PROGRAM...
#include "startup_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Passed to posix_spawn so that each program starts with this process's environment, DISPLAY
// included.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Outcome of one run; rss_kib comes from wait4's ru_maxrss, which Linux reports in KiB.
struct Result {
    double ms = -1;  // negative: no complete frame within the time allowed
    long rss_kib = 0;
};

// Windows can be destroyed between being seen and being queried; returning 0 lets Xlib drop the
// resulting BadWindow or BadMatch errors instead of letting its default handler end the process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// True when the window's pixels hold the picture at a small offset (a
// border or frame around it).
bool ShowsPicture(Display* dpy, Window window, const bench::Picture& picture) {
    XWindowAttributes attributes{};
    // Only viewable windows are read, since XGetImage fails on an unmapped one.
    if (!XGetWindowAttributes(dpy, window, &attributes) || attributes.map_state != IsViewable) return false;
    if (attributes.width < picture.width || attributes.height < picture.height) return false;
    XImage* image = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    bool found = false;
    // Only 32-bit pixels are compared; at any other depth nothing ever matches and the run times
    // out.
    if (image->bits_per_pixel == 32) {
        const auto row_of = [&](int y) {
            return reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) *
                                                                            image->bytes_per_line);
        };
        // Sixteen placements are tried, offsets 0 to 3 on each axis; a picture inside a one-pixel
        // border matches at dx = 1, dy = 1.
        for (int dy = 0; dy <= 3 && !found; ++dy) {
            for (int dx = 0; dx <= 3 && !found; ++dx) {
                // A placement that would run past the right or bottom edge is skipped rather than
                // read out of bounds.
                if (dx + picture.width > image->width || dy + picture.height > image->height) continue;
                found = true;
                for (int y = 0; y < picture.height && found; ++y) {
                    const std::uint32_t* got = row_of(y + dy) + dx;
                    const std::uint32_t* want = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
                    for (int x = 0; x < picture.width; ++x) {
                        // The top byte (padding or alpha) is masked off, so the picture's pixels
                        // must hold plain 0xRRGGBB values.
                        if ((got[x] & 0xFFFFFFu) != want[x]) {
                            found = false;
                            break;
                        }
                    }
                }
            }
        }
    }
    XDestroyImage(image);
    return found;
}

Result Measure(Display* dpy, int damage_event, const std::string& program, const bench::Picture& picture) {
    // XSync and then draining the queue drops events left over from the previous run, so they do
    // not start checks of this run's windows.
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent stale;
        XNextEvent(dpy, &stale);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdin and stdout go to /dev/null; stderr stays attached so the program's errors remain
    // visible.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    // The clock starts before the spawn, so the time includes exec and the program's own start-up.
    const auto start = Clock::now();
    // posix_spawn does no PATH search, so PROGRAM must be a path.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);

    Result result;
    std::vector<Window> windows;
    const auto deadline = start + std::chrono::seconds(20);
    while (result.ms < 0 && Clock::now() < deadline) {
        if (!XPending(dpy)) {
            pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
            // With nothing queued, waiting at most 100 ms on the connection lets the 20-second
            // deadline be checked again.
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(dpy, &event);
        bool check = false;
        // Root's SubstructureNotifyMask reports only children of the root, so only top-level
        // windows are tracked and given a damage object.
        if (event.type == CreateNotify) {
            windows.push_back(event.xcreatewindow.window);
            XDamageCreate(dpy, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damage_event + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            // With XDamageReportNonEmpty, a notify comes only when damage goes from empty to
            // non-empty; subtracting empties it so the next drawing reports again.
            XDamageSubtract(dpy, damage.damage, None, None);
            check = true;
        } else if (event.type == MapNotify) {
            // A window can be fully drawn before it is mapped, so mapping also triggers a check.
            check = true;
        }
        if (!check) continue;
        // Every tracked window is checked, not just the one the event names.
        for (Window w : windows) {
            if (ShowsPicture(dpy, w, picture)) {
                result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and also returns its peak resident size.
    wait4(pid, &status, 0, &usage);
    result.rss_kib = usage.ru_maxrss;
    return result;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an even count the upper middle is taken: {1, 2, 3, 4} gives 3. An empty list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PICTURE.bmp ROUNDS NAME=PROGRAM...\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    const bench::Picture picture = bench::DecodeBmp8(bytes.data(), bytes.size());
    // A width of 0 from the decoder counts as an unreadable file, which also covers a missing file
    // that reads as no bytes.
    if (picture.width == 0) {
        std::fprintf(stderr, "cannot read the picture %s\n", argv[1]);
        return 1;
    }
    // A ROUNDS that is not a positive number becomes 1.
    const int rounds = std::max(1, std::atoi(argv[2]));
    struct Program {
        std::string name, path;
        std::vector<double> ms;
        std::vector<double> rss;
    };
    std::vector<Program> programs;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        // "app=/usr/bin/x" gives name "app" and path "/usr/bin/x"; without '=', find returns npos,
        // npos + 1 wraps to 0, and both name and path become the whole argument.
        programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, {}});
    }

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startup_bench: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        std::fprintf(stderr, "startup_bench: the server has no DAMAGE extension\n");
        return 1;
    }
    // The root's substructure events are what announce each program's new windows.
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);

    // One unmeasured start each to warm the page cache, then alternating rounds.
    for (Program& p : programs) Measure(dpy, damage_event, p.path, picture);
    // Programs take turns within each round, so a slow drift in the machine spreads over all of
    // them alike.
    for (int round = 0; round < rounds; ++round) {
        for (Program& p : programs) {
            const Result r = Measure(dpy, damage_event, p.path, picture);
            // One run without a complete picture ends the whole benchmark with no summary.
            if (r.ms < 0) {
                std::fprintf(stderr, "%s showed no complete picture\n", p.name.c_str());
                return 1;
            }
            p.ms.push_back(r.ms);
            p.rss.push_back(static_cast<double>(r.rss_kib));
        }
    }
    std::printf("exec to first complete frame, %d rounds (median, min..max), and peak RSS (median)\n", rounds);
    for (const Program& p : programs) {
        std::printf("  %-14s %8.2f ms  (%.2f..%.2f)   %8.0f KiB\n", p.name.c_str(), Median(p.ms),
                    *std::min_element(p.ms.begin(), p.ms.end()), *std::max_element(p.ms.begin(), p.ms.end()),
                    Median(p.rss));
    }
    // Each ratio sets the first program's medians against another program's, so a value above 1
    // means the first one is slower or larger.
    for (std::size_t i = 1; i < programs.size(); ++i) {
        std::printf("  ratio %s / %s: time %.2fx, peak RSS %.2fx\n", programs[0].name.c_str(),
                    programs[i].name.c_str(), Median(programs[0].ms) / Median(programs[i].ms),
                    Median(programs[0].rss) / Median(programs[i].rss));
    }
    XCloseDisplay(dpy);
    return 0;
}
