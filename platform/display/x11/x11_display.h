// The X11 backend: each surface an X window whose frame the core paints
// into memory the server reads (x11_frame.h), exposures repainted from it;
// input translated to the core's events; on a high-DPI screen everything
// shown `scale_` times larger, at most as large as lets the first window
// fit the work area.
#ifndef DISPLAY_X11_DISPLAY_H
#define DISPLAY_X11_DISPLAY_H

#include "backend.h"
#include "x11_atoms.h"
#include "x11_connect_answers.h"
#include "x11_frame.h"
#include "x11_key_symbols.h"
#include "x11_keys.h"
#include "x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace display::x11 {

class X11Display final : public Backend {
public:
    // Takes over an open connection.
    explicit X11Display(Display* dpy);
    ~X11Display() override;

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
    std::string accessibility_bus() override;
    bool placement(SurfaceId surface, Point* origin, int* scale) override;
    bool watch(int fd, std::function<void()> ready) override;

private:
    struct Surface {
        Window window = None;
        std::unique_ptr<Frame> frame;
        bool mapped = false;  // MapNotify seen, UnmapNotify not since
        // Exposed since it was mapped: the window shows. A window manager
        // that is asked to activate a window it is still mapping takes
        // longer to show it (weston: ~3 ms), so activation waits for this.
        bool shown = false;
        bool focus_pending = false;  // focus() asked before the window showed
        bool active = false;         // last activation reported to the core
        bool minimised = false;      // last minimised state reported to the core
        // WM_STATE, asked when the window manager changed it and taken in
        // the event loop once answered, so that no event (the first
        // exposure, above all) waits for it; asked again where it changed
        // again meanwhile.
        std::unique_ptr<ReplyRun> wm_state_question;
        std::size_t wm_state_index = 0;
        bool wm_state_changed_again = false;
    };

    X11Display(Display* dpy, const ConnectAnswers& answers);

    Surface* Find(SurfaceId id);
    SurfaceId IdOf(Window window) const;
    // Lowers the scale where the first window, `bounds` as the core placed
    // it, would not fit the work area, and sets the offset: the window the
    // core centred in the work area shows centred in it to the device
    // pixel, as the platform centres a dialog; another keeps its centre.
    void SettleScale(Rect bounds);
    Rect ToDevice(Rect r) const;
    // A window's device rectangle moved onto the screen where it sticks
    // out (its top-left corner first where it is larger): no desktop
    // value (a monitor off the screen) puts a window where none sees it.
    Rect OnScreen(Rect device) const;
    Point ToProgram(int x, int y) const;
    void RequestFocus(Surface& s);
    // The X cursor for `cursor`: with alpha through Xcursor, else in two
    // colours through the core protocol. None when the server refuses it.
    Cursor AlphaCursor(const CursorImage& cursor) const;
    Cursor CoreCursor(const CursorImage& cursor) const;
    // Handles one event; returns the number of calls made into `sink`.
    int Dispatch(XEvent& event, EventSink& sink);
    // Forgets the screen geometry when the root window says it changed.
    void WatchRoot(const XEvent& event);
    int DispatchKey(XEvent& event, SurfaceId id, EventSink& sink);
    // Reports a change of the window manager's state of the window (normal
    // or iconic) as the surface being restored or minimised.
    int DispatchWmState(Surface& s, SurfaceId id, EventSink& sink, const std::vector<std::uint32_t>& state);
    void AskWmState(Surface& s);
    // Reports the WM_STATE answers that have come; the number of calls made.
    int TakeWmStates(EventSink& sink);

    Display* dpy_;
    int screen_;
    Window root_;
    Visual* visual_;
    int depth_;
    GC gc_;
    Atoms atoms_;
    int scale_;
    bool scale_settled_ = false;  // the first surface was made
    // Added to the core's screen coordinates once scaled, in device
    // pixels: the first window shows where SettleScale places it.
    Point offset_{};
    // The resource database Xlib's readers (XGetDefault) are given.
    XrmDatabase resources_ = nullptr;
    // The geometry last read from the server; the core asks for it often,
    // and it changes only with root window events (WatchRoot). The work
    // area in device pixels is kept apart: it does not change with the scale.
    mutable std::optional<ScreenInfo> screen_info_;
    mutable std::optional<Rect> device_work_area_;
    // Whether a window manager runs, as its check window says; asked again
    // when the check property changes.
    mutable std::optional<bool> manager_runs_;
    // Both are asked again, together, when either was forgotten; the first
    // time, the questions went out at connection (asked_desktop_).
    void ReadDesktopIfForgotten() const;
    void ForgetDesktop() const;  // the work area; and questions asked before now
    mutable std::optional<DesktopQuestion> asked_desktop_;
    // AT_SPI_BUS of the root, asked at connection for the first
    // accessibility_bus() (nothing asked where the atom did not exist);
    // later calls read it afresh.
    static constexpr long kBusUnits = 1024;
    static constexpr std::size_t kBusReplyBytes = 32 + kBusUnits * 4;
    std::optional<ReplyRun> asked_bus_;
    std::size_t asked_bus_index_ = 0;
    bool bus_read_ahead_ = false;
    Rect DeviceWorkArea() const;
    bool ManagerRuns() const;
    int randr_opcode_;  // 0: no RandR
    ShmSupport shm_;
    bool detectable_repeat_;
    SurfaceId next_surface_ = 1;
    std::map<SurfaceId, Surface> surfaces_;
    std::map<CursorId, Cursor> cursors_;  // None: the arrow, not made yet
    CursorId next_cursor_ = 1;
    CursorId arrow_ = 0;
    HeldKeys held_keys_;  // for telling a key-down from a repeat
    // Xlib fetches the keyboard map when it first translates a key (a
    // quarter of a millisecond here); it is fetched when a window first
    // gets the focus instead, after the first frame and before any key.
    KeySymbols key_symbols_;
    bool keyboard_map_loaded_ = false;
    int watched_fd_ = -1;  // watch(): another descriptor wait() sleeps on
    std::function<void()> watched_ready_;
};

}  // namespace display::x11

#endif
