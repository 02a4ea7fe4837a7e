// Starting the built launcher on a private X server and looking at it.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "e2e_launcher.h"

#include <cstdio>
#include <map>

namespace e2e {

// Each picture is decoded on its first request and kept for the rest of the run. A picture whose
// file fails to decode is kept as well, so it is not loaded again. The returned reference stays
// valid because std::map never moves its nodes when it inserts.
const bench::Picture& ResPicture(const std::string& name) {
    static std::map<std::string, bench::Picture> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, bench::LoadPicture(std::string(RES_DIR) + "/" + name)).first;
    return it->second;
}

bool ShowsPicture(XSession& x, Window window, const bench::Picture& picture, int scale, Box part) {
    // This rejects a part that reaches past the picture, such as an undecoded picture that has no
    // pixels, before any indexing happens.
    if (picture.width < part.x + part.width || picture.height < part.y + part.height) {
        ADD_FAILURE() << "the picture to compare with is " << picture.width << " by " << picture.height
                      << " pixels (none where its file does not decode)";
        return false;
    }
    std::string mismatch;
    const bool ok = WaitUntil([&] {
        const Box g = x.Geometry(window);
        const std::vector<std::uint32_t> pixels = x.Capture(g);
        // The capture must cover the whole scaled window. At scale 2 that means the launcher's
        // width and height each doubled. Any other size means the window is not ready yet, so
        // WaitUntil tries again.
        if (pixels.size() != static_cast<std::size_t>(kLauncherWidth * scale) * kLauncherHeight * scale) {
            mismatch = "window of " + std::to_string(g.width) + " by " + std::to_string(g.height);
            return false;
        }
        for (int y = part.y; y < part.y + part.height; ++y) {
            for (int px = part.x; px < part.x + part.width; ++px) {
                // Client pixel (px, y) sits at ((1+px)·scale, (1+y)·scale) in the row-major
                // capture. The 1 skips the border. For example, scale 2 and client pixel 0,0 gives
                // column 2 of row 2. Only the top-left pixel of each scaled block is compared.
                const std::size_t at =
                    static_cast<std::size_t>((1 + y) * scale) * kLauncherWidth * scale + (1 + px) * scale;
                const std::uint32_t want = picture.pixels[static_cast<std::size_t>(y) * picture.width + px];
                if (pixels[at] != want) {
                    char text[96];
                    std::snprintf(text, sizeof text, "client pixel %d,%d is %06x, not %06x", px, y, pixels[at], want);
                    mismatch = text;
                    return false;
                }
            }
        }
        return true;
    });
    // Only the mismatch from the last attempt is reported.
    if (!ok) std::fprintf(stderr, "%s\n", mismatch.c_str());
    return ok;
}

Launcher::Launcher(XSession& x, const std::vector<std::string>& extra_env)
    : Launcher(x, {LAUNCHER}, [&] {
          std::vector<std::string> env = x.Env();
          env.insert(env.end(), extra_env.begin(), extra_env.end());
          return env;
      }()) {}

Launcher::Launcher(XSession& x, const std::vector<std::string>& argv, const std::vector<std::string>& env)
    : session(x) {
    process = std::make_unique<ChildProcess>(argv, env);
    window = x.FindClient("launcher");
    if (window == None) {
        // A short wait lets a launcher that failed finish writing, so Errors() holds its messages.
        process->WaitExit(100ms);
        ADD_FAILURE() << "no launcher window; errors:\n" << process->Errors();
    }
}

void Launcher::PointAt(int cx, int cy, int scale) {
    const Box g = session.Geometry(window);
    // This uses the same border offset as ShowsPicture. For example, at scale 2, cx 382 lands on
    // g.x + 766.
    session.MoveTo(g.x + (1 + cx) * scale, g.y + (1 + cy) * scale);
}

}  // namespace e2e
