// A small program over the x11 backend alone, for the end-to-end tests of
// the backend: one undecorated window of the launcher's size centred in the work area,
// showing a plain field with one "hotspot" that lights and takes a hand-like
// cursor under the pointer; every event from the backend is printed to
// stdout as one line. Keys: M opens a modal decorated box owned by the
// window, Return closes it again, F reports whether a window of class KORVA
// exists, Escape and the close request end the program with status 0.
#include "backend.h"
#include "launcher_size.h"
#include "present_image.h"
#include "x11_backend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The probe window has the launcher's own size, so placement checks in the end-to-end tests match
// what the launcher gets.
constexpr int kWidth = test_support::kLauncherWidth;
constexpr int kHeight = test_support::kLauncherHeight;
// Surface-relative and half-open, like Inside: x 300 to 459 and y 100 to 159 light, so x 460 does
// not.
constexpr display::Rect kHotspot{300, 100, 460, 160};
constexpr std::uint32_t kBorder = 0x000000;
constexpr std::uint32_t kField = 0x336699;
constexpr std::uint32_t kHot = 0xCC9933;
constexpr std::uint32_t kHotLit = 0xFFCC66;
constexpr std::uint32_t kBoxField = 0xE0E0E0;

// Right and bottom edges are excluded, so a Rect {0,0,64,48} holds x 0 to 63 and y 0 to 47.
bool Inside(display::Rect r, display::Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Builds a whole frame each time: field colour, a one-pixel kBorder frame, and the hotspot in its
// lit or unlit colour.
display::Image MainFrame(bool lit) {
    display::Image image = display::Image::Filled(kWidth, kHeight, kField);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t& p = image.at(x, y);
            if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) {
                p = kBorder;
            } else if (Inside(kHotspot, {x, y})) {
                p = lit ? kHotLit : kHot;
            }
        }
    }
    return image;
}

// The "?" is reached only for a value outside the three enumerators.
const char* ButtonName(display::Button b) {
    switch (b) {
    case display::Button::Left: return "left";
    case display::Button::Middle: return "middle";
    case display::Button::Right: return "right";
    }
    return "?";
}

class Probe final : public display::EventSink {
public:
    explicit Probe(display::Backend& backend) : backend_(backend) {}

    // Prints the screen line first, then creates, paints, shows and focuses the window, and
    // flushes so a reader of the pipe sees every line before Run blocks.
    void Start() {
        const display::ScreenInfo screen = backend_.screen();
        const display::Rect& wa = screen.work_area;
        std::printf("screen %d %d work %d %d %d %d dpi %d\n", screen.width, screen.height, wa.left, wa.top, wa.right,
                    wa.bottom, screen.dpi);
        // Integer halves of the work area's centre and the window size; with a work area from 0 to
        // 1025 the centre is 512.
        const int left = (wa.left + wa.right) / 2 - kWidth / 2;
        const int top = (wa.top + wa.bottom) / 2 - kHeight / 2;
        display::SurfaceDesc desc;
        desc.bounds = {left, top, left + kWidth, top + kHeight};
        desc.title = "KORVA Installation";
        desc.class_name = "KorvaProbe";
        desc.taskbar = true;
        main_ = backend_.create_surface(desc);
        display::CursorImage hand{{16, 16, std::vector<std::uint32_t>(256, 0xFFFF0000)}, 3, 4};
        hand_ = backend_.create_cursor(hand);
        arrow_ = backend_.system_cursor(display::SystemCursor::Arrow);
        backend_.set_cursor(main_, arrow_);
        display::Image icon{16, 16, std::vector<std::uint32_t>(256, 0xFF00AA00)};
        backend_.set_icons(main_, icon.view(), icon.view());
        // Painting before set_visible means the first frame is already presented when the window
        // appears.
        Paint(false);
        backend_.set_visible(main_, true);
        backend_.focus(main_);
        std::fflush(stdout);
    }

    // Never returns: the program ends only through std::exit in the event handlers or when the
    // backend's wait ends the process. The flush after each wait releases that batch's lines at
    // once.
    void Run() {
        for (;;) {
            backend_.wait(*this);
            std::fflush(stdout);
        }
    }

    void pointer_moved(display::SurfaceId s, display::Point pos, unsigned modifiers) override {
        std::printf("move %u %d %d %u\n", s, pos.x, pos.y, modifiers);
        // Every move is printed, but hover only acts on the main window while no box is open.
        if (s != main_ || box_ != 0) return;
        const bool lit = Inside(kHotspot, pos);
        backend_.set_cursor(main_, lit ? hand_ : arrow_);
        // The cursor is set on each move, but a repaint and its "paint" line happen only when the
        // lit state changes.
        if (lit != lit_) Paint(lit);
    }
    void button(display::SurfaceId s, display::Button b, bool down, display::Point pos, unsigned modifiers) override {
        std::printf("button %u %s %s %d %d %u\n", s, ButtonName(b), down ? "down" : "up", pos.x, pos.y, modifiers);
    }
    void key(display::SurfaceId s, unsigned vk, bool down, bool repeat, unsigned modifiers,
             const display::NativeKey&) override {
        std::printf("key %u %u %s %s %u\n", s, vk, down ? "down" : "up", repeat ? "repeat" : "first", modifiers);
        // Releases are printed but never act.
        if (!down) return;
        // 27 is Escape; the exit status is 0.
        if (s == main_ && vk == 27) std::exit(0);
        // Ignored while a box is open, so at most one box exists.
        if (s == main_ && vk == 'M' && box_ == 0) OpenBox();
        // 13 is Return, and it acts only when the event names the box.
        if (s == box_ && vk == 13) CloseBox();
        // Answers on either surface.
        if (vk == 'F') std::printf("foreign KORVA %d\n", backend_.foreign_window_exists("KORVA") ? 1 : 0);
    }
    void close_requested(display::SurfaceId s) override {
        std::printf("close %u\n", s);
        if (s == main_) std::exit(0);
        if (s == box_) CloseBox();
    }
    void activated(display::SurfaceId s, bool active) override { std::printf("active %u %d\n", s, active ? 1 : 0); }
    void minimised(display::SurfaceId s, bool minimised) override {
        std::printf("minimised %u %d\n", s, minimised ? 1 : 0);
    }

private:
    // lit_ is updated here so pointer_moved compares against the state last painted.
    void Paint(bool lit) {
        lit_ = lit;
        std::printf("paint %d\n", lit ? 1 : 0);
        const display::Image frame = MainFrame(lit);
        PresentImage(backend_, main_, frame);
    }

    void OpenBox() {
        const display::ScreenInfo screen = backend_.screen();
        display::SurfaceDesc desc;
        // 200 by 100 pixels at 40,40 inside the work area, matching the frame presented below.
        desc.bounds = {screen.work_area.left + 40, screen.work_area.top + 40, screen.work_area.left + 240,
                       screen.work_area.top + 140};
        desc.title = "Probe box";
        desc.class_name = "#32770";
        desc.decorated = true;
        desc.owner = main_;
        desc.modal = true;
        box_ = backend_.create_surface(desc);
        const display::Image frame{200, 100, std::vector<std::uint32_t>(200 * 100, kBoxField)};
        PresentImage(backend_, box_, frame);
        backend_.set_cursor(box_, arrow_);
        backend_.set_visible(box_, true);
        backend_.focus(box_);
        // The work area is printed with the box id so a test can check the box's placement against
        // it.
        std::printf("box %u work %d %d %d %d\n", box_, screen.work_area.left, screen.work_area.top,
                    screen.work_area.right, screen.work_area.bottom);
    }
    // The old id is printed before box_ is cleared; resetting it to 0 lets hover and M work again,
    // and focus returns to the main window.
    void CloseBox() {
        backend_.destroy_surface(box_);
        std::printf("box closed %u\n", box_);
        box_ = 0;
        backend_.focus(main_);
    }

    // Not owned: main holds the backend and keeps it alive for the probe's whole life.
    display::Backend& backend_;
    display::SurfaceId main_ = 0;
    // 0 means no box is open.
    display::SurfaceId box_ = 0;
    display::CursorId hand_ = 0;
    display::CursorId arrow_ = 0;
    bool lit_ = false;
};

}  // namespace

// A backend that cannot open gives status 1 and one line on stderr; otherwise Run never returns.
int main() {
    std::string error;
    std::unique_ptr<display::Backend> backend = display::OpenX11Backend(&error);
    if (!backend) {
        std::fprintf(stderr, "backend_probe: %s\n", error.c_str());
        return 1;
    }
    Probe probe(*backend);
    probe.Start();
    probe.Run();
}
