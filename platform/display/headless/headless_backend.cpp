// The headless desktop: records what the core asks of a display and plays
// a test's input script (input events and functions to run) back through
// the EventSink, one step (or one burst) per wait().
#include "headless_backend.h"

#include "rect_math.h"

#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace display::headless {
namespace {

// Copies `view` into `out`, reusing out's storage: a surface presents frames
// of one size again and again.
void CopyInto(ImageView view, Image& out) {
    // A null or empty view leaves an empty image, which is how set_icons records a removed icon.
    if (!view.pixels || view.width <= 0 || view.height <= 0) {
        out = Image{};
        return;
    }
    out.width = view.width;
    out.height = view.height;
    // resize keeps the storage when the size repeats; rows are copied one by one because the
    // view's stride may exceed its width, and the copy is packed to stride == width.
    out.pixels.resize(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
    for (int y = 0; y < view.height; ++y)
        std::copy_n(view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride, view.width,
                    out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * view.width);
}

}  // namespace

HeadlessBackend::HeadlessBackend(Config config) : config_(config) {}

// ---- Script ------------------------------------------------------------------

void HeadlessBackend::move(Point screen, unsigned modifiers) {
    // Screen coordinates; deliver turns them into surface-relative ones when the step plays.
    script_.push_back({InputEvent{.kind = InputEvent::Kind::PointerMoved, .pos = screen, .modifiers = modifiers}});
}

void HeadlessBackend::button(Button b, bool down, unsigned modifiers) {
    // A button step carries no position: it lands wherever the last move left the pointer.
    script_.push_back(
        {InputEvent{.kind = InputEvent::Kind::Button, .button = b, .down = down, .modifiers = modifiers}});
}

// Three separate steps, each played by its own wait() unless made one burst with together().
void HeadlessBackend::click(Point screen, Button b, unsigned modifiers) {
    move(screen, modifiers);
    button(b, true, modifiers);
    button(b, false, modifiers);
}

void HeadlessBackend::key(unsigned vk, bool down, bool repeat, unsigned modifiers) {
    script_.push_back(
        {InputEvent{.kind = InputEvent::Kind::Key, .down = down, .vk = vk, .repeat = repeat, .modifiers = modifiers}});
}

void HeadlessBackend::press(unsigned vk, unsigned modifiers) {
    key(vk, true, false, modifiers);
    key(vk, false, false, modifiers);
}

void HeadlessBackend::request_close(SurfaceId surface) {
    script_.push_back({InputEvent{.kind = InputEvent::Kind::CloseRequested, .surface = surface}});
}

void HeadlessBackend::activate(SurfaceId surface, bool active) {
    // The event's `down` field carries the active flag, as it carries the minimised flag below.
    script_.push_back({InputEvent{.kind = InputEvent::Kind::Activated, .surface = surface, .down = active}});
}

void HeadlessBackend::minimise(SurfaceId surface, bool minimised) {
    script_.push_back({InputEvent{.kind = InputEvent::Kind::Minimised, .surface = surface, .down = minimised}});
}

void HeadlessBackend::run(std::function<void()> step) { script_.push_back({std::move(step)}); }

void HeadlessBackend::together(const std::function<void()>& steps) {
    const std::size_t first = script_.size();
    steps();
    // Marks every step that `steps` appended except the first, so one wait() plays them all; for
    // example, together(click) on a script of 2 steps appends steps 2 to 4 and marks 3 and 4. A
    // function that appends nothing marks nothing.
    for (std::size_t i = first + 1; i < script_.size(); ++i) script_[i].with_previous = true;
}

void HeadlessBackend::block_on(int fd, std::function<void()> on_ready) {
    // Consulted by wait() only when the script runs empty and only while fd is non-negative.
    block_fd_ = fd;
    on_ready_ = std::move(on_ready);
}

// ---- Inspection ----------------------------------------------------------------

const SurfaceRecord* HeadlessBackend::surface(SurfaceId id) const {
    auto it = surfaces_.find(id);
    // Destroyed records are kept, so this still answers for them; live() excludes them.
    return it == surfaces_.end() ? nullptr : &it->second;
}

SurfaceRecord* HeadlessBackend::live(SurfaceId id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() || it->second.destroyed ? nullptr : &it->second;
}

// The core hands a backend only ids it made and has not destroyed; like the
// x11 backend, the desktop asserts that (and ignores the call in builds
// without asserts).
SurfaceRecord* HeadlessBackend::known(SurfaceId id) {
    SurfaceRecord* r = live(id);
    assert(r && "unknown or destroyed surface");
    return r;
}

// stack_ runs bottom to top (raise pushes to the back), so the reverse lists the topmost first.
std::vector<SurfaceId> HeadlessBackend::stacking() const { return {stack_.rbegin(), stack_.rend()}; }

std::vector<SurfaceId> HeadlessBackend::modal_surfaces() const {
    std::vector<SurfaceId> out;
    for (SurfaceId id : stacking()) {
        const SurfaceRecord& r = surfaces_.at(id);
        if (r.visible && r.desc.owner && r.desc.modal) out.push_back(id);
    }
    return out;
}

SurfaceId HeadlessBackend::surface_at(Point screen) const {
    // Topmost visible surface holding the point; 0, never a valid id, when none does.
    for (SurfaceId id : stacking()) {
        const SurfaceRecord& r = surfaces_.at(id);
        if (r.visible && Contains(r.desc.bounds, screen)) return id;
    }
    return 0;
}

const CursorRecord* HeadlessBackend::cursor(CursorId id) const {
    auto it = cursors_.find(id);
    return it == cursors_.end() ? nullptr : &it->second;
}

const CursorRecord* HeadlessBackend::current_cursor() const {
    // With no surface under the pointer, surface(0) finds nothing; a surface whose cursor was
    // never set holds 0 and also yields null.
    const SurfaceRecord* r = surface(surface_at(pointer_));
    return r ? cursor(r->cursor) : nullptr;
}

Image HeadlessBackend::compose() const {
    // Painted bottom to top so upper surfaces overwrite lower ones, clipped per pixel to the
    // screen; it uses each presented frame, not the frame memory, so unpresented painting does not
    // show.
    Image screen = Image::Filled(config_.width, config_.height, 0);
    for (SurfaceId id : stack_) {
        const SurfaceRecord& r = surfaces_.at(id);
        if (!r.visible) continue;
        for (int y = 0; y < r.frame.height; ++y)
            for (int x = 0; x < r.frame.width; ++x) {
                const int sx = r.desc.bounds.left + x;
                const int sy = r.desc.bounds.top + y;
                if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
                screen.at(sx, sy) = r.frame.at(x, y);
            }
    }
    return screen;
}

// A set: adding a class twice keeps one entry, and one remove clears it.
void HeadlessBackend::add_foreign_window(const std::string& class_name) { foreign_.insert(class_name); }

void HeadlessBackend::remove_foreign_window(const std::string& class_name) { foreign_.erase(class_name); }

// ---- Backend -----------------------------------------------------------------

ScreenInfo HeadlessBackend::screen() const { return {config_.width, config_.height, config_.work_area, config_.dpi}; }

SurfaceId HeadlessBackend::create_surface(const SurfaceDesc& desc) {
    // next_surface_ only grows, so ids are never reused; the new surface is stacked on top but
    // stays hidden until set_visible.
    const SurfaceId id = next_surface_++;
    SurfaceRecord& r = surfaces_[id];
    r.id = id;
    r.desc = desc;
    stack_.push_back(id);
    return id;
}

void HeadlessBackend::destroy_surface(SurfaceId surface) {
    SurfaceRecord* r = known(surface);
    if (!r) return;
    // The record stays for inspection, marked destroyed and hidden; leaving the stack keeps it out
    // of stacking, hit tests and compose, and focus on it is dropped.
    r->destroyed = true;
    r->visible = false;
    std::erase(stack_, surface);
    if (focused_ == surface) focused_ = 0;
}

void HeadlessBackend::raise(SurfaceId id) {
    std::erase(stack_, id);
    stack_.push_back(id);
    // A modal surface stays above its owner.
    std::vector<SurfaceId> boxes;
    for (SurfaceId s : stack_) {
        const SurfaceRecord& r = surfaces_.at(s);
        if (r.desc.owner == id && r.desc.modal && r.visible) boxes.push_back(s);
    }
    for (SurfaceId b : boxes) raise(b);
}

void HeadlessBackend::set_visible(SurfaceId surface, bool visible) {
    SurfaceRecord* r = known(surface);
    // An unchanged state returns early, so showing a shown surface does not raise it again;
    // showing clears the minimised flag and raises, hiding drops focus.
    if (!r || r->visible == visible) return;
    r->visible = visible;
    if (visible) {
        r->minimised = false;
        raise(surface);
    }
    if (!visible && focused_ == surface) focused_ = 0;
}

void HeadlessBackend::set_bounds(SurfaceId surface, Rect bounds) {
    if (SurfaceRecord* r = known(surface)) r->desc.bounds = bounds;
}

void HeadlessBackend::set_title(SurfaceId surface, const std::string& utf8) {
    if (SurfaceRecord* r = known(surface)) r->desc.title = utf8;
}

void HeadlessBackend::set_icons(SurfaceId surface, ImageView big, ImageView small) {
    SurfaceRecord* r = known(surface);
    if (!r) return;
    CopyInto(big, r->big_icon);
    CopyInto(small, r->small_icon);
}

void HeadlessBackend::focus(SurfaceId surface) {
    if (!known(surface)) return;
    // Focus is granted at once and raises the surface, but no EventSink::activated is sent; that
    // comes only from a scripted activate().
    focused_ = surface;
    raise(surface);
}

FrameMemory HeadlessBackend::frame_memory(SurfaceId surface, int width, int height) {
    SurfaceRecord* r = known(surface);
    if (!r) return {};
    // Memory is replaced by zeros only when the size changes; at the same size what was painted
    // persists, as the contract requires.
    if (r->memory.width != width || r->memory.height != height) r->memory = Image::Filled(width, height, 0);
    return {r->memory.pixels.data(), width, height, width};
}

void HeadlessBackend::present(SurfaceId surface, Rect dirty) {
    SurfaceRecord* r = known(surface);
    if (!r) return;
    // The whole memory is copied whatever `dirty` says; dirty is only recorded for tests, and
    // presents counts the calls.
    CopyInto(r->memory.view(), r->frame);
    r->presents++;
    r->last_dirty = dirty;
}

CursorId HeadlessBackend::create_cursor(const CursorImage& image) {
    // Program cursors and system cursors share one counter, so their ids never collide.
    const CursorId id = next_cursor_++;
    CursorRecord& c = cursors_[id];
    c.id = id;
    c.image = image;
    return id;
}

CursorId HeadlessBackend::system_cursor(SystemCursor which) {
    // Each kind is made once, on its first request, and found again by this scan, so every call
    // returns the same id.
    for (const auto& [id, c] : cursors_)
        if (c.system && c.kind == which) return id;
    const CursorId id = next_cursor_++;
    CursorRecord& c = cursors_[id];
    c.id = id;
    c.system = true;
    c.kind = which;
    return id;
}

void HeadlessBackend::set_cursor(SurfaceId surface, CursorId cursor) {
    assert(cursors_.count(cursor) && "unknown cursor");
    if (SurfaceRecord* r = known(surface)) r->cursor = cursor;
}

bool HeadlessBackend::foreign_window_exists(const std::string& class_name) {
    // Compared letter by letter case-insensitively in the C locale, so "notepad" matches a
    // recorded "Notepad"; lengths must agree first.
    for (const std::string& c : foreign_)
        if (c.size() == class_name.size() && std::equal(c.begin(), c.end(), class_name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    return false;
}

// Plays the desktop's part in `event` (pointer, focus, stacking, the
// minimised state), then delivers it with the surface and surface-relative
// point it lands on; a pointer event over no surface, and a minimise or
// restore that changes nothing, is dropped.
void HeadlessBackend::deliver(InputEvent event, EventSink& sink) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::PointerMoved:
    case Kind::Button: {
        if (event.kind == Kind::PointerMoved) pointer_ = event.pos;
        event.surface = surface_at(pointer_);
        if (!event.surface) return;
        const Rect& b = surfaces_.at(event.surface).desc.bounds;
        // For example, the pointer at (150, 120) over bounds whose left and top are 100 gives (50,
        // 20).
        event.pos = {pointer_.x - b.left, pointer_.y - b.top};
        break;
    }
    // Keys go to the focused surface, 0 when none has focus, and are delivered either way.
    case Kind::Key: event.surface = focused_; break;
    case Kind::CloseRequested: break;
    case Kind::Activated:
        // Activation takes focus and raises only a live surface; deactivation clears focus only
        // from the surface that held it; the event is delivered in both cases.
        if (event.down && live(event.surface)) {
            focused_ = event.surface;
            raise(event.surface);
        } else if (!event.down && focused_ == event.surface) {
            focused_ = 0;
        }
        break;
    case Kind::Minimised: {
        SurfaceRecord* r = live(event.surface);
        // Minimising hides the surface and restoring shows it again without raising it; neither
        // moves focus.
        if (!r || r->minimised == event.down) return;
        r->minimised = event.down;
        r->visible = !event.down;
        break;
    }
    }
    Deliver(event, sink);
}

void HeadlessBackend::wait(EventSink& sink) {
    while (script_.empty()) {
        if (block_fd_ >= 0) {
            pollfd p{block_fd_, POLLIN, 0};
            // A failed poll, such as one interrupted by a signal, is retried; poll waits without a
            // timeout.
            if (poll(&p, 1, -1) < 0) continue;
            if (on_ready_) on_ready_();
            // The callback may have scripted nothing, and wait() then returns with no event, which
            // the watch contract allows.
            if (script_.empty()) return;
            break;
        }
        // A test's hook for an empty script replaces the abort below; wait() returns once it has
        // run.
        if (starvation_) {
            starvation_();
            return;
        }
        std::fprintf(stderr, "headless display: wait() with an empty input script; the program would hang\n");
        std::abort();
    }
    do {
        // The step is taken off before it runs, so a function step may append more steps; those
        // join this burst only if marked with_previous.
        Step step = std::move(script_.front());
        script_.pop_front();
        if (auto* run = std::get_if<std::function<void()>>(&step.what)) (*run)();
        else deliver(std::get<InputEvent>(step.what), sink);
    } while (!script_.empty() && script_.front().with_previous);
}

}  // namespace display::headless
