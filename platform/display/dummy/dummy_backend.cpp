// The dummy display backend: every operation a stub (see the header).
#include "dummy_backend.h"

#include <cstdio>
#include <cstdlib>

namespace display {
namespace {

class DummyBackend final : public Backend {
public:
    // A fixed screen: nothing asks a real display for its size.
    ScreenInfo screen() const override { return {1024, 768, Rect{0, 0, 1024, 768}, 96}; }

    // Hands out fresh ids; a real backend keeps its window per id here and
    // drops it in destroy_surface.
    SurfaceId create_surface(const SurfaceDesc&) override { return next_surface_++; }
    void destroy_surface(SurfaceId) override {}

    // Nothing is shown: visibility, bounds, title, icons and focus are
    // accepted and forgotten. A real backend passes each to its display.
    void set_visible(SurfaceId, bool) override {}
    void set_bounds(SurfaceId, Rect) override {}
    void set_title(SurfaceId, const std::string&) override {}
    void set_icons(SurfaceId, ImageView, ImageView) override {}
    void focus(SurfaceId) override {}

    // A real backend copies or uploads the frame here; the dummy drops it.
    void present(SurfaceId, ImageView, Rect) override {}

    // Cursor ids are handed out and never shown.
    CursorId create_cursor(const CursorImage&) override { return next_cursor_++; }
    CursorId system_cursor(SystemCursor) override { return next_cursor_++; }
    void set_cursor(SurfaceId, CursorId) override {}

    // There are no other programs on this display.
    bool foreign_window_exists(const std::string&) override { return false; }

    // No input will ever come: waiting would block for ever, so the dummy
    // ends the process as a backend does when its display is lost.
    void wait(EventSink&) override {
        std::fprintf(stderr, "%s: the dummy display has no input\n", program_invocation_short_name);
        std::exit(1);
    }

private:
    SurfaceId next_surface_ = 1;
    CursorId next_cursor_ = 1;
};

}  // namespace

std::unique_ptr<Backend> OpenDummyBackend(std::string*) { return std::make_unique<DummyBackend>(); }

}  // namespace display
