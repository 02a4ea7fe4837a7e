// The display backend contract: everything the Win32 core asks of a display,
// and the narrow set of calls through which input flows back into the core.
//
// The core owns all window semantics (the window tree, hit testing, message
// routing, painting, the dialog manager). A backend only provides top-level
// surfaces that show finished frames, input events, cursors, icons, screen
// geometry and a look at other programs' top-level windows. Child controls
// never become surfaces. All calls happen on the one GUI thread.
//
// Coordinates are in the program's pixels: the backend that scales a window
// for a high-DPI screen scales frames up and input back down, so the core
// always sees the geometry it asked for.
#ifndef DISPLAY_BACKEND_H
#define DISPLAY_BACKEND_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace display {

// 0 is never a valid surface or cursor.
using SurfaceId = std::uint32_t;
using CursorId = std::uint32_t;

struct Point {
    int x = 0;
    int y = 0;
};

// Right and bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A read-only view of a 32-bit image: rows top-down, `stride` pixels apart,
// each pixel 0xAARRGGBB. Frames ignore alpha; icons and cursors use it as
// straight (not premultiplied) opacity.
struct ImageView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A surface's frame memory, lent to the core to paint into: rows top-down,
// `stride` pixels apart, each pixel 0x00RRGGBB (the high byte is kept 0).
struct FrameMemory {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    ImageView view() const { return {pixels, width, height, stride}; }
};

// An owned 32-bit image in the same layout, stride == width.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // An image of `w` by `h` pixels, every one `fill`.
    // Picture-sized images are prefaulted (pixel_memory.h) before the fill.
    static Image Filled(int w, int h, std::uint32_t fill);
    // The pixel at (x, y); the caller keeps both inside the image.
    std::uint32_t& at(int x, int y) { return pixels[offset(x, y)]; }
    std::uint32_t at(int x, int y) const { return pixels[offset(x, y)]; }
    ImageView view() const { return {pixels.data(), width, height, width}; }
    // The image as frame memory to paint into (as a surface's is).
    FrameMemory memory() { return {pixels.data(), width, height, width}; }

private:
    std::size_t offset(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

struct ScreenInfo {
    int width = 0;  // the whole screen
    int height = 0;
    Rect work_area;  // the primary monitor less taskbars and docks
    int dpi = 96;    // logical DPI the program sees
};

struct SurfaceDesc {
    Rect bounds;             // screen position and size of the whole window
    std::string title;       // UTF-8
    std::string class_name;  // the window class; X11 shows it as WM_CLASS
    bool decorated = false;  // the desktop draws a title bar with `title`
    bool taskbar = false;    // gets a taskbar entry
    SurfaceId owner = 0;     // transient for this surface, 0 for none
    bool modal = false;      // modal to `owner`
};

struct CursorImage {
    Image image;
    int hot_x = 0;
    int hot_y = 0;
};

enum class SystemCursor { Arrow };

// Modifier bits that accompany input events.
enum Modifier : unsigned {
    kShift = 1u << 0,
    kControl = 1u << 1,
    kAlt = 1u << 2,
    kLeftButton = 1u << 3,
    kMiddleButton = 1u << 4,
    kRightButton = 1u << 5,
};

enum class Button { Left, Middle, Right };

// A key event as the display itself reports it, for assistive technologies
// that take keys in the display's own terms (the accessibility bridge
// offers each key to them): the hardware key code, the key symbol as the
// keyboard's state makes it (shifted, Num Lock), the display's modifier
// state before the event, its time stamp in milliseconds, the text the key
// types (UTF-8, empty for none) and the symbol's name ("Return", "KP_End").
// All zero and empty from a backend that has no such terms.
struct NativeKey {
    unsigned code = 0;
    unsigned sym = 0;
    unsigned state = 0;
    std::uint32_t time = 0;
    std::string text;
    std::string name;
};

// Implemented by the core. A backend calls these only from within wait().
// The same calls as values, for code that keeps or replays input (the
// core's routing, the headless desktop's script), are display::InputEvent
// in input_event.h, with Deliver (an event made a call) and EventRecorder
// (calls kept as events).
class EventSink {
public:
    virtual ~EventSink() = default;
    // The pointer moved to `pos`, relative to the surface's top-left corner.
    virtual void pointer_moved(SurfaceId surface, Point pos, unsigned modifiers) = 0;
    virtual void button(SurfaceId surface, Button button, bool down, Point pos, unsigned modifiers) = 0;
    // `vk` is a Windows virtual-key code; `repeat` marks an auto-repeated
    // key-down (the key was already down); `native` is the same key in the
    // display's own terms.
    virtual void key(SurfaceId surface, unsigned vk, bool down, bool repeat, unsigned modifiers,
                     const NativeKey& native) = 0;
    // The user or the desktop asks the window to close (Alt+F4, a close button).
    virtual void close_requested(SurfaceId surface) = 0;
    // The surface gained or lost activation (keyboard focus).
    virtual void activated(SurfaceId surface, bool active) = 0;
    // The desktop minimised the surface (iconified it, hid it behind its
    // taskbar button) or restored it. Reported only on a change; a surface
    // the program hides is neither.
    virtual void minimised(SurfaceId surface, bool minimised) = 0;
};

// A display. Every operation is called on the one GUI thread. An id passed
// in must be one this backend handed out and has not destroyed: anything
// else is a programmer error (backends assert). Unless said otherwise an
// operation cannot fail: what the display refuses is dropped, and the core
// sees the state it asked for.
//
// What a backend may be unable to honour, and what the core then sees:
// - placing a window (set_bounds, the bounds of create_surface): the
//   desktop may put it elsewhere; the core keeps the geometry it asked for.
// - other programs' windows (foreign_window_exists): a backend that cannot
//   list them answers false, so a program finds only its own windows.
// - a title bar drawn by the desktop (SurfaceDesc::decorated): without one
//   the window shows only the frame the core paints.
// Each backend's header opens with a checklist of what it honours.
class Backend {
public:
    virtual ~Backend() = default;

    // The screen's size, the primary monitor's work area (less taskbars
    // and docks) and the logical DPI, in the program's pixels. Read afresh
    // on each call: a backend follows the screen as it changes.
    virtual ScreenInfo screen() const = 0;

    // Creates a hidden surface for a top-level window with `desc` (an owner
    // in desc.owner must be a live surface). Returns a new id, never 0 and
    // never one handed out before; 0 when the display refuses the surface
    // (out of resources), and the core then fails the window's creation.
    virtual SurfaceId create_surface(const SurfaceDesc& desc) = 0;
    // Destroys a surface and everything the backend keeps for it; its id is
    // not reused, and no event names it afterwards.
    virtual void destroy_surface(SurfaceId surface) = 0;
    // Shows or hides the surface. A shown surface that has not been
    // presented yet shows nothing in particular until its first present.
    virtual void set_visible(SurfaceId surface, bool visible) = 0;
    // Moves and sizes a surface (screen coordinates of the whole window).
    virtual void set_bounds(SurfaceId surface, Rect bounds) = 0;
    // The title the desktop shows (title bar, taskbar, switcher), UTF-8.
    virtual void set_title(SurfaceId surface, const std::string& utf8) = 0;
    // The icons the desktop shows for the window (taskbar, switcher).
    // An empty view removes that icon.
    virtual void set_icons(SurfaceId surface, ImageView big, ImageView small) = 0;
    // Asks for the keyboard focus for the surface (activation); granted,
    // possibly later, it is reported through EventSink::activated. A
    // desktop may refuse it.
    virtual void focus(SurfaceId surface) = 0;

    // The memory the core paints the surface's frame into, `width` by
    // `height` program pixels (the whole window), so that presenting needs
    // no copy where the display can read it where it lies. The core asks
    // for it each time it begins to paint: the memory may move between
    // calls (what was painted moves with it), and a view stays valid until
    // the next call for the surface or its destruction. Memory of a size
    // asked for the first time holds zeros.
    virtual FrameMemory frame_memory(SurfaceId surface, int width, int height) = 0;
    // Shows the frame painted into the surface's frame memory, of which
    // `dirty` changed since the last present. The memory stays the core's
    // to paint the next frame into; the backend repaints exposures from it
    // by itself, so pixels painted but not presented yet may show early. A
    // surface the display does not show yet (shown, but its window not
    // mapped by the server yet) shows the frame as soon as it does.
    virtual void present(SurfaceId surface, Rect dirty) = 0;

    // Cursors live until the backend is destroyed. The cursor set for a
    // surface is the shape while the pointer is over it.
    // A cursor of the program's own image: a new id, never 0 and never one
    // handed out before; 0 when the display refuses the cursor (out of
    // resources), and the core then keeps the shape shown before and asks
    // again the next time the cursor is set.
    virtual CursorId create_cursor(const CursorImage& cursor) = 0;
    // The desktop's own cursor of that kind (its theme's arrow); the same
    // id on every call, never 0.
    virtual CursorId system_cursor(SystemCursor which) = 0;
    // `cursor` must be an id this backend handed out.
    virtual void set_cursor(SurfaceId surface, CursorId cursor) = 0;

    // True when another program shows a top-level window whose class is
    // `class_name` (on X11 its WM_CLASS class), whatever its title. Asked
    // afresh on each call; false where the backend cannot tell.
    virtual bool foreign_window_exists(const std::string& class_name) = 0;

    // Blocks until input arrives and delivers at least one event to `sink`;
    // never polls, and takes no processor time while nothing happens.
    // Exposures and other display traffic are handled in here too. When the
    // display is lost, writes one line to stderr and ends the process with
    // a non-zero status; a backend that can have no input does the same.
    virtual void wait(EventSink& sink) = 0;

    // What the accessibility bridge asks, only once an assistive technology
    // may listen (after the first frame). Each has a default for a backend
    // that cannot tell, and the bridge then does without.
    //
    // The address of the accessibility bus the display announces (X11: the
    // root window's AT_SPI_BUS property), asked afresh; empty for none.
    virtual std::string accessibility_bus() { return {}; }
    // Where the surface shows: its top-left corner in the screen's own
    // pixels (where the desktop put it) and the factor by which the backend
    // scales the program's pixels. False where it cannot tell.
    virtual bool placement(SurfaceId /*surface*/, Point* /*origin*/, int* /*scale*/) { return false; }
    // Has wait() also sleep on `fd`: while the watch is set, wait() calls
    // `ready` when fd is readable or hung up and then returns, maybe
    // without an event. One watch at a time; fd -1 ends it. False where
    // the backend cannot watch: `ready` is then never called.
    virtual bool watch(int /*fd*/, std::function<void()> /*ready*/) { return false; }
};

// The backend the core talks to; the core does not own it. Install one
// before the first window is created.
void Install(Backend* backend);
// The installed backend; asserts that one is installed.
Backend& Current();
// True once a backend is installed (code that works without one, such as
// GDI's DPI query, asks this first).
bool Installed();
// Counts the calls of Install, so that state kept for one backend (cursor
// ids) is not taken for another installed later at the same address.
unsigned Generation();

}  // namespace display

#endif
