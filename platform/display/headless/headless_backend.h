// The headless display: an in-memory desktop for tests, driven by a script
// of input steps entered at screen coordinates.
//
// Feature checklist:
// - [x] screen geometry (set by Config)
// - [x] surfaces, recorded; placing windows exactly as asked
// - [x] presenting frames (the last one kept per surface, readable)
// - [x] cursors and icons (recorded, readable)
// - [x] input: only what the script says
// - [x] other programs' windows: those the test adds by class
// - [ ] title bars: a decorated surface is only marked so
// - [ ] a display to lose
//
// What a test may rely on:
// - The screen is Config's (by default 1024 by 768 at 96 DPI, work area
//   0, 0, 1024, 728: a taskbar of 40 pixels at the bottom).
// - Every surface the core creates is recorded with its description, its
//   visibility, bounds, title, icons, cursor and the last frame presented
//   (with the number of presents); records stay readable after the surface
//   is destroyed (destroyed() tells). Stacking: a surface shown later is
//   above one shown earlier, and a modal surface stays above its owner.
// - Script steps are delivered one per wait(), in order (the steps that
//   together() appends all in one wait(), as a burst that queued up while
//   the program was busy), through the same EventSink calls a real backend
//   makes: pointer steps go to the topmost visible surface under the
//   point, in surface-relative coordinates (a point over no surface is
//   dropped); key steps go to the focused surface (the one last given
//   focus() or activated by an activate() step). A run() step calls the
//   test's function inside wait() and delivers nothing, so the program
//   handles what the function did before the next step.
// - wait() with an empty script calls the starvation handler; by default it
//   prints one line to stderr and aborts, so a test that forgot to end the
//   program fails loudly instead of hanging. A handler that returns lets
//   wait() return; it is called again on the next wait() unless it ended
//   the program's loop (posted WM_QUIT, destroyed the window, added steps).
//   With block_on(fd, ...) set, an empty script instead makes
//   wait() sleep in poll() on that descriptor until it is readable, then
//   call the function (which may add steps) and go on.
// - A message box is an owned, modal, decorated surface: modal_surfaces()
//   lists them; its caption is the surface's title. Its text is read
//   through Win32 calls: FindWindowA("#32770", caption) gives the box and
//   its static controls (GetWindow GW_CHILD / GW_HWNDNEXT, GetWindowTextA)
//   hold the lines.
// - Foreign top-level windows (other programs') exist by class name while
//   a test has added them.
#ifndef DISPLAY_HEADLESS_BACKEND_H
#define DISPLAY_HEADLESS_BACKEND_H

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "backend.h"
#include "input_event.h"

namespace display::headless {

struct Config {
    int width = 1024;
    int height = 768;
    Rect work_area{0, 0, 1024, 728};
    int dpi = 96;
};

struct SurfaceRecord {
    SurfaceId id = 0;
    SurfaceDesc desc;  // as created; bounds and title follow later changes
    bool visible = false;
    bool minimised = false;  // by the desktop (a minimise step); not visible then
    bool destroyed = false;
    Image memory;  // the frame memory lent to the core
    Image frame;   // the last frame presented: a copy of the memory
    int presents = 0;
    Rect last_dirty;
    CursorId cursor = 0;
    Image big_icon;
    Image small_icon;
};

struct CursorRecord {
    CursorId id = 0;
    bool system = false;
    SystemCursor kind = SystemCursor::Arrow;  // for system cursors
    CursorImage image;                        // for the program's own
};

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(Config config = {});

    // ---- The script: each call appends one step -------------------------
    void move(Point screen, unsigned modifiers = 0);
    void button(Button b, bool down, unsigned modifiers = 0);                   // at the pointer
    void click(Point screen, Button b = Button::Left, unsigned modifiers = 0);  // move, down, up
    void key(unsigned vk, bool down, bool repeat = false, unsigned modifiers = 0);
    void press(unsigned vk, unsigned modifiers = 0);  // down, up
    void request_close(SurfaceId surface);
    void activate(SurfaceId surface, bool active = true);
    // The desktop minimises the surface (it stops being shown) or restores
    // it (shown again), and reports that; nothing happens to the focus.
    void minimise(SurfaceId surface, bool minimised = true);
    void run(std::function<void()> step);
    // The steps that `steps` appends are delivered in one wait().
    void together(const std::function<void()>& steps);
    std::size_t pending_steps() const { return script_.size(); }

    void set_starvation_handler(std::function<void()> handler) { starvation_ = std::move(handler); }
    void block_on(int fd, std::function<void()> on_ready);

    // ---- What the program did -------------------------------------------
    const SurfaceRecord* surface(SurfaceId id) const;
    // Live surfaces, top of the stacking order first.
    std::vector<SurfaceId> stacking() const;
    // Live, visible surfaces with an owner and modal set.
    std::vector<SurfaceId> modal_surfaces() const;
    SurfaceId focused() const { return focused_; }
    SurfaceId surface_at(Point screen) const;
    Point pointer() const { return pointer_; }
    // The cursor shown: the one set on the surface under the pointer;
    // nullptr when none is set there.
    const CursorRecord* current_cursor() const;
    const CursorRecord* cursor(CursorId id) const;
    // The visible surfaces' last frames composed on a black screen.
    Image compose() const;

    void add_foreign_window(const std::string& class_name);
    void remove_foreign_window(const std::string& class_name);

    // ---- Backend ---------------------------------------------------------
    ScreenInfo screen() const override;
    SurfaceId create_surface(const SurfaceDesc& desc) override;
    void destroy_surface(SurfaceId surface) override;
    void set_visible(SurfaceId surface, bool visible) override;
    void set_bounds(SurfaceId surface, Rect bounds) override;
    void set_title(SurfaceId surface, const std::string& utf8) override;
    void set_icons(SurfaceId surface, ImageView big, ImageView small) override;
    void focus(SurfaceId surface) override;
    FrameMemory frame_memory(SurfaceId surface, int width, int height) override;
    void present(SurfaceId surface, Rect dirty) override;
    CursorId create_cursor(const CursorImage& cursor) override;
    CursorId system_cursor(SystemCursor which) override;
    void set_cursor(SurfaceId surface, CursorId cursor) override;
    bool foreign_window_exists(const std::string& class_name) override;
    void wait(EventSink& sink) override;

private:
    // An event to deliver or a function to run; pointer events hold the
    // screen point of a move (a button is at the pointer), key events no
    // surface (they go to the focused one), until delivered.
    struct Step {
        std::variant<InputEvent, std::function<void()>> what;
        bool with_previous = false;  // delivered in the same wait() as the step before
    };

    SurfaceRecord* live(SurfaceId id);
    SurfaceRecord* known(SurfaceId id);
    void raise(SurfaceId id);
    void deliver(InputEvent event, EventSink& sink);

    Config config_;
    std::map<SurfaceId, SurfaceRecord> surfaces_;
    std::vector<SurfaceId> stack_;  // bottom first
    SurfaceId next_surface_ = 1;
    std::map<CursorId, CursorRecord> cursors_;
    CursorId next_cursor_ = 1;
    SurfaceId focused_ = 0;
    Point pointer_;
    std::set<std::string> foreign_;
    std::deque<Step> script_;
    std::function<void()> starvation_;
    int block_fd_ = -1;
    std::function<void()> on_ready_;
};

}  // namespace display::headless

#endif
