// The X11 backend's surfaces, cursors, screen geometry and the look at other
// programs' windows.
#include "x11_display.h"

#include "x11_cursor_theme.h"
#include "x11_errors.h"
#include "x11_foreign_windows.h"
#include "x11_libraries.h"
#include "x11_properties.h"
#include "x11_reply_run.h"
#include "x11_resource_string.h"
#include "x11_screen.h"
#include "x11_window_hints.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cassert>

namespace display::x11 {
namespace {

constexpr long kSurfaceEvents = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | EnterWindowMask | FocusChangeMask | KeymapStateMask |
                                StructureNotifyMask | PropertyChangeMask;

int FloorDiv(long long a, int b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }
int CeilDiv(int a, int b) { return -FloorDiv(-static_cast<long long>(a), b); }

// X coordinates are 16-bit: a scaled value beyond them saturates (and so
// never overflows an int).
int ScaleCoordinate(long long v, int scale, int offset) {
    const long long scaled = v * scale + offset;
    return static_cast<int>(std::clamp<long long>(scaled, -32768, 32767));
}

// Beyond any screen: an offset between the core's pixels and the device's
// is kept within it.
constexpr long long kMostOffset = 1 << 20;

// The first edge of something `size` long placed at `start`, moved back
// inside [from, to) where it sticks out: its first edge first, as the
// platform keeps a centred dialog in its work area.
long long KeptInside(long long start, long long from, long long to, long long size) {
    if (start < from) return from;
    if (start + size > to) return std::max(from, to - size);
    return start;
}

// The platform's centring of a window `size` long in [from, to): the
// middle of the area less half the window, each halving an integer
// division, kept inside.
long long CentredIn(long long from, long long to, long long size) {
    return KeptInside((from + to) / 2 - size / 2, from, to, size);
}

}  // namespace

X11Display::X11Display(Display* dpy) : X11Display(dpy, AskOnConnect(dpy)) {}

X11Display::X11Display(Display* dpy, const ConnectAnswers& answers)
    : dpy_(dpy),
      screen_(DefaultScreen(dpy)),
      root_(RootWindow(dpy, screen_)),
      visual_(DefaultVisual(dpy, screen_)),
      depth_(DefaultDepth(dpy, screen_)),
      gc_(XCreateGC(dpy, root_, 0, nullptr)),
      atoms_(answers.atoms),
      scale_(ScaleForDpi(ScreenDpi(dpy, screen_))),
      randr_opcode_(answers.randr_opcode),
      shm_(dpy),
      detectable_repeat_(answers.detectable_repeat),
      key_symbols_(dpy) {
    // Libraries that read X resources (Xcursor, through XGetDefault) get
    // the server's resource string without its directives: any client may
    // set it, and an #include there would open whatever file it names; so
    // would a cursor theme that is a path.
    if (const char* text = XResourceManagerString(dpy_)) {
        XrmInitialize();
        resources_ = XrmGetStringDatabase(WithoutDirectives(text).c_str());
        KeepCursorThemeAName(&resources_);
        XrmSetDatabase(dpy_, resources_);
    }
    // Changes of the work area, of the window manager and of the screen's
    // size come as root window events (a RandR resize too: the root window
    // is resized with the screen).
    XSelectInput(dpy_, root_, PropertyChangeMask | StructureNotifyMask);
    // The first window's placement needs the desktop: asked now, the
    // server answers while the program sets itself up.
    asked_desktop_.emplace(dpy_, screen_, atoms_, randr_opcode_);
    // So is the accessibility bus the desktop announces, which the bridge
    // asks for once the first frame is out: asked then, its round trips
    // would keep the first exposure, and so the frame, waiting. Where no
    // program has made its atom there is no bus to announce.
    bus_read_ahead_ = true;
    if (answers.at_spi_bus != None) {
        asked_bus_.emplace(dpy_, kBusReplyBytes);
        asked_bus_index_ = asked_bus_->GetProperty(root_, answers.at_spi_bus, XA_STRING, kBusUnits);
    }
    XFlush(dpy_);
}

X11Display::~X11Display() {
    ForgetDesktop();
    if (asked_bus_) (void)asked_bus_->Finish();
    for (auto& [id, s] : surfaces_) {
        if (s.wm_state_question) (void)s.wm_state_question->Finish();
        s.frame.reset();
        XDestroyWindow(dpy_, s.window);
    }
    for (auto& [id, cursor] : cursors_) {
        if (cursor != None) XFreeCursor(dpy_, cursor);
    }
    XFreeGC(dpy_, gc_);
    XCloseDisplay(dpy_);
    if (resources_) XrmDestroyDatabase(resources_);
}

X11Display::Surface* X11Display::Find(SurfaceId id) {
    auto it = surfaces_.find(id);
    assert(it != surfaces_.end() && "unknown surface");
    return it == surfaces_.end() ? nullptr : &it->second;
}

SurfaceId X11Display::IdOf(Window window) const {
    for (const auto& [id, s] : surfaces_) {
        if (s.window == window) return id;
    }
    return 0;
}

Rect X11Display::ToDevice(Rect r) const {
    const auto x = [&](int v) { return ScaleCoordinate(v, scale_, offset_.x); };
    const auto y = [&](int v) { return ScaleCoordinate(v, scale_, offset_.y); };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

Rect X11Display::OnScreen(Rect device) const {
    const auto keep = [](int& from, int& to, int screen) {
        const int size = to - from;
        const int start = static_cast<int>(KeptInside(from, 0, screen, size));
        to = start + size;
        from = start;
    };
    keep(device.left, device.right, DisplayWidth(dpy_, screen_));
    keep(device.top, device.bottom, DisplayHeight(dpy_, screen_));
    return device;
}

void X11Display::SettleScale(Rect bounds) {
    scale_settled_ = true;
    const Rect seen = screen().work_area;  // where the core placed the window
    const Rect area = DeviceWorkArea();
    const int fitting = FittingScale(scale_, bounds.right - bounds.left, bounds.bottom - bounds.top, area);
    // Along each axis, the device pixel of the window's first edge, and so
    // the offset of the core's coordinates: a window the core centred in
    // its work area is centred in the device work area at the scale taken,
    // to the device pixel (the core's centring at a larger scale, or in
    // whole program pixels, would leave it off centre); any other stays
    // where the core put it, or where the scale was lowered keeps the
    // device pixel the core meant for its centre.
    const auto place = [&](int from, int to, int seen_from, int seen_to, int area_from, int area_to) {
        const long long size = to - from;
        const long long device_size = size * fitting;
        long long start;
        if (from == CentredIn(seen_from, seen_to, size)) {
            start = CentredIn(area_from, area_to, device_size);
        } else if (fitting == scale_) {
            return 0;
        } else {
            const long long centre = (static_cast<long long>(from) + to) * scale_ / 2;
            start = KeptInside(centre - device_size / 2, area_from, area_to, device_size);
        }
        return static_cast<int>(
            std::clamp<long long>(start - static_cast<long long>(from) * fitting, -kMostOffset, kMostOffset));
    };
    offset_ = {place(bounds.left, bounds.right, seen.left, seen.right, area.left, area.right),
               place(bounds.top, bounds.bottom, seen.top, seen.bottom, area.top, area.bottom)};
    scale_ = fitting;
    screen_info_.reset();
}

Point X11Display::ToProgram(int x, int y) const { return {FloorDiv(x, scale_), FloorDiv(y, scale_)}; }

void X11Display::WatchRoot(const XEvent& event) {
    if (event.type == PropertyNotify) {
        const Atom a = event.xproperty.atom;
        if (a == atoms_.net_workarea || a == atoms_.net_current_desktop || a == atoms_.net_supporting_wm_check) {
            screen_info_.reset();
            ForgetDesktop();
            if (a == atoms_.net_supporting_wm_check) manager_runs_.reset();
        }
    } else if (event.type == ConfigureNotify && event.xconfigure.window == root_) {
        // Xlib keeps the screen's size from the connection set-up.
        Screen* screen = ScreenOfDisplay(dpy_, screen_);
        screen->width = event.xconfigure.width;
        screen->height = event.xconfigure.height;
        screen_info_.reset();
        ForgetDesktop();
    }
}

void X11Display::ForgetDesktop() const {
    // Answers asked before the change are not kept; they are taken off
    // the connection all the same.
    if (asked_desktop_) (void)asked_desktop_->Answer();
    asked_desktop_.reset();
    device_work_area_.reset();
}

void X11Display::ReadDesktopIfForgotten() const {
    if (manager_runs_ && device_work_area_) return;
    if (!asked_desktop_) asked_desktop_.emplace(dpy_, screen_, atoms_, randr_opcode_);
    const Desktop desktop = asked_desktop_->Answer();
    asked_desktop_.reset();
    manager_runs_ = desktop.manager_runs;
    device_work_area_ = desktop.work_area;
}

bool X11Display::ManagerRuns() const {
    ReadDesktopIfForgotten();
    return *manager_runs_;
}

Rect X11Display::DeviceWorkArea() const {
    ReadDesktopIfForgotten();
    return *device_work_area_;
}

ScreenInfo X11Display::screen() const {
    if (screen_info_) return *screen_info_;
    const Rect area = DeviceWorkArea();
    ScreenInfo info;
    info.width = DisplayWidth(dpy_, screen_) / scale_;
    info.height = DisplayHeight(dpy_, screen_) / scale_;
    // Only whole program pixels of the area count.
    info.work_area = {CeilDiv(area.left - offset_.x, scale_), CeilDiv(area.top - offset_.y, scale_),
                      FloorDiv(area.right - offset_.x, scale_), FloorDiv(area.bottom - offset_.y, scale_)};
    info.dpi = 96;
    screen_info_ = info;
    return info;
}

SurfaceId X11Display::create_surface(const SurfaceDesc& desc) {
    Window owner = None;
    if (desc.owner != 0) {
        const Surface* o = Find(desc.owner);
        if (!o) return 0;
        owner = o->window;
    }
    if (!scale_settled_) SettleScale(desc.bounds);
    const Rect device = OnScreen(ToDevice(desc.bounds));
    const int width = std::max(device.right - device.left, 1);
    const int height = std::max(device.bottom - device.top, 1);

    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // every pixel comes from the frame
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kSurfaceEvents;
    attributes.colormap = DefaultColormap(dpy_, screen_);
    ErrorTrap trap(dpy_);
    const Window window = XCreateWindow(dpy_, root_, device.left, device.top, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, depth_, InputOutput, visual_,
                                        CWBackPixmap | CWBitGravity | CWEventMask | CWColormap, &attributes);
    if (window == None) return 0;
    SetSurfaceHints(dpy_, window, atoms_, desc, owner, device);
    auto frame = std::make_unique<Frame>(dpy_, visual_, depth_, shm_);
    {
        // Whether the server made the window is known once it answers; the
        // memory of the window's first frame is made ready meanwhile.
        ReplyRun answered(dpy_, 32);
        answered.GetInputFocus();
        XFlush(dpy_);
        (void)frame->Memory(desc.bounds.right - desc.bounds.left, desc.bounds.bottom - desc.bounds.top, scale_);
        (void)answered.Finish();
    }
    if (trap.Failed()) return 0;

    const SurfaceId id = next_surface_++;
    Surface& s = surfaces_[id];
    s.window = window;
    s.frame = std::move(frame);
    return id;
}

void X11Display::destroy_surface(SurfaceId id) {
    Surface* s = Find(id);
    if (!s) return;
    if (s->wm_state_question) (void)s->wm_state_question->Finish();  // taken off the connection
    s->frame.reset();
    XDestroyWindow(dpy_, s->window);
    surfaces_.erase(id);
}

void X11Display::set_visible(SurfaceId id, bool visible) {
    Surface* s = Find(id);
    if (!s) return;
    if (visible) {
        XMapRaised(dpy_, s->window);
        // A window manager maps the window in its own time: sent now, the
        // request reaches it while the core paints the first frame. Without
        // one the map goes out with the frame (waking the server now would
        // take the processor from the paint).
        if (ManagerRuns()) XFlush(dpy_);
    } else {
        XWithdrawWindow(dpy_, s->window, screen_);
        s->focus_pending = false;
    }
}

void X11Display::set_bounds(SurfaceId id, Rect bounds) {
    Surface* s = Find(id);
    if (!s) return;
    const Rect device = OnScreen(ToDevice(bounds));
    SetSizeHints(dpy_, s->window, device);
    XMoveResizeWindow(dpy_, s->window, device.left, device.top,
                      static_cast<unsigned>(std::max(device.right - device.left, 1)),
                      static_cast<unsigned>(std::max(device.bottom - device.top, 1)));
}

void X11Display::set_title(SurfaceId id, const std::string& utf8) {
    if (Surface* s = Find(id)) SetTitle(dpy_, s->window, atoms_, utf8);
}

void X11Display::set_icons(SurfaceId id, ImageView big, ImageView small) {
    if (Surface* s = Find(id)) SetIcons(dpy_, s->window, atoms_, big, small);
}

void X11Display::focus(SurfaceId id) {
    Surface* s = Find(id);
    if (!s) return;
    if (s->shown) {
        RequestFocus(*s);
    } else {
        s->focus_pending = true;  // the request goes out once the window shows
    }
}

void X11Display::RequestFocus(Surface& s) {
    s.focus_pending = false;
    if (WindowManagerRuns(dpy_, root_, atoms_)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = s.window;
        event.xclient.message_type = atoms_.net_active_window;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // from an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XSetInputFocus(dpy_, s.window, RevertToParent, CurrentTime);
    }
}

FrameMemory X11Display::frame_memory(SurfaceId id, int width, int height) {
    Surface* s = Find(id);
    return s ? s->frame->Memory(width, height, scale_) : FrameMemory{};
}

void X11Display::present(SurfaceId id, Rect dirty) {
    // Without a window manager the server maps a window as it reads the
    // request, so a put that follows the map shows.
    if (Surface* s = Find(id)) s->frame->Present(s->window, gc_, dirty, scale_, s->mapped || !ManagerRuns());
}

CursorId X11Display::create_cursor(const CursorImage& cursor) {
    const Cursor x_cursor = LoadXcursor() ? AlphaCursor(cursor) : CoreCursor(cursor);
    if (x_cursor == None) return 0;
    cursors_[next_cursor_] = x_cursor;
    return next_cursor_++;
}

Cursor X11Display::AlphaCursor(const CursorImage& cursor) const {
    const XcursorLibrary& xcursor = *LoadXcursor();
    const int width = cursor.image.width * scale_;
    const int height = cursor.image.height * scale_;
    XcursorImage* image = xcursor.XcursorImageCreate(width, height);
    if (!image) return None;
    image->xhot = static_cast<XcursorDim>(cursor.hot_x * scale_);
    image->yhot = static_cast<XcursorDim>(cursor.hot_y * scale_);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Xcursor takes premultiplied alpha; the core gives straight alpha.
            const std::uint32_t p = cursor.image.at(x / scale_, y / scale_);
            const std::uint32_t a = p >> 24;
            const auto channel = [&](int shift) { return (((p >> shift) & 0xFFu) * a + 127) / 255; };
            image->pixels[static_cast<std::size_t>(y) * width + x] =
                (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
    const Cursor x_cursor = xcursor.XcursorImageLoadCursor(dpy_, image);
    xcursor.XcursorImageDestroy(image);
    return x_cursor;
}

Cursor X11Display::CoreCursor(const CursorImage& cursor) const {
    // Two colours and a mask: a pixel is shown where it is at least half
    // opaque, in black where it is dark and in white elsewhere.
    const int width = cursor.image.width * scale_;
    const int height = cursor.image.height * scale_;
    const int stride = (width + 7) / 8;
    std::vector<char> shape(static_cast<std::size_t>(stride) * height);
    std::vector<char> mask(shape.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = cursor.image.at(x / scale_, y / scale_);
            const std::uint32_t luma = (((p >> 16) & 0xFFu) * 3 + ((p >> 8) & 0xFFu) * 6 + (p & 0xFFu)) / 10;
            const std::size_t at = static_cast<std::size_t>(y) * stride + x / 8;
            const char bit = static_cast<char>(1 << (x % 8));
            if ((p >> 24) >= 0x80) mask[at] = static_cast<char>(mask[at] | bit);
            if (luma < 0x80) shape[at] = static_cast<char>(shape[at] | bit);
        }
    }
    const auto w = static_cast<unsigned>(width);
    const auto h = static_cast<unsigned>(height);
    Pixmap shape_pixmap = XCreateBitmapFromData(dpy_, root_, shape.data(), w, h);
    Pixmap mask_pixmap = XCreateBitmapFromData(dpy_, root_, mask.data(), w, h);
    XColor black{};
    XColor white{};
    white.red = white.green = white.blue = 0xFFFF;
    const Cursor x_cursor =
        XCreatePixmapCursor(dpy_, shape_pixmap, mask_pixmap, &black, &white,
                            static_cast<unsigned>(cursor.hot_x * scale_), static_cast<unsigned>(cursor.hot_y * scale_));
    XFreePixmap(dpy_, shape_pixmap);
    XFreePixmap(dpy_, mask_pixmap);
    return x_cursor;
}

CursorId X11Display::system_cursor(SystemCursor which) {
    assert(which == SystemCursor::Arrow);
    (void)which;
    // The X cursor is made when the arrow is first shown (set_cursor).
    if (arrow_ == 0) {
        cursors_[next_cursor_] = None;
        arrow_ = next_cursor_++;
    }
    return arrow_;
}

void X11Display::set_cursor(SurfaceId id, CursorId cursor) {
    Surface* s = Find(id);
    auto it = cursors_.find(cursor);
    assert(it != cursors_.end() && "unknown cursor");
    if (it == cursors_.end()) return;
    if (it->second == None && cursor == arrow_) {
        // The desktop's cursor theme first, the core cursor font where it has none.
        const XcursorLibrary* xcursor = LoadXcursor();
        it->second = xcursor ? xcursor->XcursorLibraryLoadCursor(dpy_, "left_ptr") : None;
        if (it->second == None) it->second = XCreateFontCursor(dpy_, XC_left_ptr);
    }
    if (s) XDefineCursor(dpy_, s->window, it->second);
}

bool X11Display::foreign_window_exists(const std::string& class_name) {
    ErrorTrap trap(dpy_);  // a window may go away while it is looked at
    return ForeignWindowExists(dpy_, root_, atoms_.wm_state, class_name, [this](Window w) { return IdOf(w) != 0; });
}

}  // namespace display::x11
