// The dummy display backend: every operation a stub that keeps the
// contract's promises (see the header).
#include "dummy_backend.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace display {
namespace {

class DummyBackend final : public Backend {
public:
    // A fixed screen: nothing asks a real display for its size.
    ScreenInfo screen() const override { return {1024, 768, Rect{0, 0, 1024, 768}, 96}; }

    // Hands out fresh ids and remembers the live ones; a real backend keeps
    // its window per id here and drops it in destroy_surface.
    SurfaceId create_surface(const SurfaceDesc&) override {
        surfaces_.insert(next_surface_);
        return next_surface_++;
    }
    void destroy_surface(SurfaceId surface) override {
        surfaces_.erase(Known(surface));
        frames_.erase(surface);
    }

    // Nothing is shown: visibility, bounds, title, icons and focus are
    // checked and forgotten. A real backend passes each to its display.
    void set_visible(SurfaceId surface, bool) override { Known(surface); }
    void set_bounds(SurfaceId surface, Rect) override { Known(surface); }
    void set_title(SurfaceId surface, const std::string&) override { Known(surface); }
    void set_icons(SurfaceId surface, ImageView, ImageView) override { Known(surface); }
    void focus(SurfaceId surface) override { Known(surface); }

    // The core paints into memory the backend lends it; a real backend
    // lends memory its display reads (shared with a server, say) and sends
    // or uploads the frame in present. The dummy's memory is its own and
    // the frame is dropped.
    FrameMemory frame_memory(SurfaceId surface, int width, int height) override {
        Image& frame = frames_[Known(surface)];
        if (frame.width != width || frame.height != height) frame = Image::Filled(width, height, 0);
        return {frame.pixels.data(), width, height, width};
    }
    void present(SurfaceId surface, Rect) override { Known(surface); }

    // Cursor ids are handed out and never shown; they live as long as the
    // backend, so every id below next_cursor_ is valid. A real backend
    // returns 0 where its display refuses the cursor.
    CursorId create_cursor(const CursorImage&) override { return next_cursor_++; }
    // One id for the arrow, made on the first call.
    CursorId system_cursor(SystemCursor) override {
        if (arrow_ == 0) arrow_ = next_cursor_++;
        return arrow_;
    }
    void set_cursor(SurfaceId surface, CursorId cursor) override {
        Known(surface);
        assert(cursor != 0 && cursor < next_cursor_ && "unknown cursor");
        (void)cursor;
    }

    // There are no other programs on this display.
    bool foreign_window_exists(const std::string&) override { return false; }

    // No input will ever come: waiting would block for ever, so the dummy
    // ends the process as a backend does when its display is lost.
    void wait(EventSink&) override {
        std::fprintf(stderr, "%s: the dummy display has no input\n", program_invocation_short_name);
        std::exit(1);
    }

private:
    // An id the core passes in must be a live one: anything else is a
    // programmer error, asserted (and let through in builds without asserts).
    SurfaceId Known(SurfaceId surface) const {
        assert(surfaces_.count(surface) && "unknown or destroyed surface");
        return surface;
    }

    std::set<SurfaceId> surfaces_;
    SurfaceId next_surface_ = 1;
    CursorId next_cursor_ = 1;
    CursorId arrow_ = 0;
    std::map<SurfaceId, Image> frames_;
};

}  // namespace

std::unique_ptr<Backend> OpenDummyBackend(std::string*) { return std::make_unique<DummyBackend>(); }

}  // namespace display
