// A display backend that passes every operation of the contract on to
// another backend, as it is: the base of a test's backend that changes one
// or two answers (refuses a surface, say) and leaves the rest to a real
// one. The target must outlive the wrapper.
#ifndef TESTS_SUPPORT_FORWARDING_BACKEND_H
#define TESTS_SUPPORT_FORWARDING_BACKEND_H

#include <functional>
#include <string>
#include <utility>

#include "backend.h"

// Each override calls the same member of target_ with the same arguments and returns its answer
// unchanged, so a subclass overrides only what it alters.
class ForwardingBackend : public display::Backend {
public:
    // Only a reference is kept: the wrapper neither owns nor destroys the target.
    explicit ForwardingBackend(display::Backend& target) : target_(target) {}

    display::ScreenInfo screen() const override { return target_.screen(); }
    // Surface ids are the target's own, so later calls with them reach the surfaces it made.
    display::SurfaceId create_surface(const display::SurfaceDesc& desc) override {
        return target_.create_surface(desc);
    }
    void destroy_surface(display::SurfaceId surface) override { target_.destroy_surface(surface); }
    void set_visible(display::SurfaceId surface, bool visible) override { target_.set_visible(surface, visible); }
    void set_bounds(display::SurfaceId surface, display::Rect bounds) override { target_.set_bounds(surface, bounds); }
    void set_title(display::SurfaceId surface, const std::string& utf8) override { target_.set_title(surface, utf8); }
    void set_icons(display::SurfaceId surface, display::ImageView big, display::ImageView small) override {
        target_.set_icons(surface, big, small);
    }
    void focus(display::SurfaceId surface) override { target_.focus(surface); }
    display::FrameMemory frame_memory(display::SurfaceId surface, int width, int height) override {
        return target_.frame_memory(surface, width, height);
    }
    void present(display::SurfaceId surface, display::Rect dirty) override { target_.present(surface, dirty); }
    display::CursorId create_cursor(const display::CursorImage& cursor) override {
        return target_.create_cursor(cursor);
    }
    display::CursorId system_cursor(display::SystemCursor which) override { return target_.system_cursor(which); }
    void set_cursor(display::SurfaceId surface, display::CursorId cursor) override {
        target_.set_cursor(surface, cursor);
    }
    bool foreign_window_exists(const std::string& class_name) override {
        return target_.foreign_window_exists(class_name);
    }
    // The caller's sink goes to the target as it is, so events bypass this wrapper; a subclass
    // that must see or change events overrides wait.
    void wait(display::EventSink& sink) override { target_.wait(sink); }
    std::string accessibility_bus() override { return target_.accessibility_bus(); }
    // The out pointers pass straight through; what the target writes lands in the caller's
    // variables.
    bool placement(display::SurfaceId surface, display::Point* origin, int* scale) override {
        return target_.placement(surface, origin, scale);
    }
    // The callback is moved to the target, which alone decides when to call it.
    bool watch(int fd, std::function<void()> ready) override { return target_.watch(fd, std::move(ready)); }

private:
    display::Backend& target_;
};

#endif
