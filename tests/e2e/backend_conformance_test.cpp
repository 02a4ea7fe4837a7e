// One conformance suite for every display backend: the same contract-level
// cases run against the headless desktop and against every backend of the
// bootstrap table (the x11 backend on a private Xvfb with no window
// manager, so that placement and focus are the backend's own; the dummy):
// the screen, surfaces and their ids, frame memory and presented frames,
// pointer, button and key input, close requests, activation, cursors,
// other programs' windows and the end of a display that is lost or can
// have no input.
//
// Each backend comes with a driver that makes input the way its display
// does (headless script steps, XTest) and reads back what it shows. A
// backend that shows nothing or takes no input (the dummy) runs the cases
// and the parts of cases that need neither.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "backend.h"
#include "bootstrap.h"
#include "headless_backend.h"
#include "present_image.h"
#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2e {
namespace {

using display::Point;
using display::Rect;
using display::SurfaceId;

// What a backend delivered, as text: "move 1 50,30", "button 1 left down
// 50,30", "key 1 73 down", "close 1", "active 1 1", "minimised 1 0".
class Recorder final : public display::EventSink {
public:
    std::vector<std::string> events;
    void pointer_moved(SurfaceId s, Point p, unsigned) override {
        events.push_back("move " + std::to_string(s) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void button(SurfaceId s, display::Button b, bool down, Point p, unsigned) override {
        const char* name = b == display::Button::Left ? "left" : b == display::Button::Right ? "right" : "middle";
        events.push_back("button " + std::to_string(s) + " " + name + (down ? " down " : " up ") + std::to_string(p.x) +
                         "," + std::to_string(p.y));
    }
    void key(SurfaceId s, unsigned vk, bool down, bool repeat, unsigned, const display::NativeKey&) override {
        events.push_back("key " + std::to_string(s) + " " + std::to_string(vk) + (down ? " down" : " up") +
                         (repeat ? " repeat" : ""));
    }
    void close_requested(SurfaceId s) override { events.push_back("close " + std::to_string(s)); }
    void activated(SurfaceId s, bool active) override {
        events.push_back("active " + std::to_string(s) + " " + (active ? "1" : "0"));
    }
    void minimised(SurfaceId s, bool minimised) override {
        events.push_back("minimised " + std::to_string(s) + " " + (minimised ? "1" : "0"));
    }
    bool Has(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
};

// A backend under test with the means to drive and watch it.
class Driver {
public:
    virtual ~Driver() = default;
    virtual display::Backend& backend() = 0;
    // False for a display that shows nothing: Shown is not asked.
    virtual bool Shows() const { return true; }
    // False for a display that takes no input and has no other programs:
    // the input methods and AddForeignWindow are not called.
    virtual bool TakesInput() const { return true; }
    // The pixels shown for `surface` at `bounds` (0x00RRGGBB, rows top-down),
    // once they equal `want` or after 10 s.
    virtual std::vector<std::uint32_t> Shown(SurfaceId surface, Rect bounds,
                                             const std::vector<std::uint32_t>& want) = 0;
    virtual void MovePointer(Point screen) = 0;
    virtual void ClickLeft() = 0;
    // The letter key `letter` ('A' to 'Z') pressed and released.
    virtual void Type(char letter) = 0;
    virtual void RequestClose(SurfaceId surface, const std::string& class_name) = 0;
    virtual void AddForeignWindow(const std::string& class_name) = 0;
    // The shown cursor's hotspot, once it is `want` or after 10 s.
    virtual Point CursorHotspot(Point want) = 0;
    // Ends the display under the backend; false for a desktop that cannot
    // lose it.
    virtual bool LoseDisplay() = 0;
    // The one line a backend writes when it ends for want of its display,
    // as a regular expression.
    virtual const char* LossLine() const { return ""; }

    // Waits for input until the recorder holds `event`; false after 10 s.
    bool WaitFor(Recorder& recorder, const std::string& event) {
        for (int i = 0; i < 50 && !recorder.Has(event); ++i) {
            if (!Pending()) return false;
            backend().wait(recorder);
        }
        return recorder.Has(event);
    }

protected:
    // True when input is waiting or will arrive (the wait would not block for ever).
    virtual bool Pending() = 0;
};

class HeadlessDriver final : public Driver {
public:
    display::Backend& backend() override { return desktop_; }
    std::vector<std::uint32_t> Shown(SurfaceId surface, Rect, const std::vector<std::uint32_t>&) override {
        const display::headless::SurfaceRecord* r = desktop_.surface(surface);
        std::vector<std::uint32_t> out;
        if (r && r->visible)
            for (std::uint32_t p : r->frame.pixels) out.push_back(p & 0x00FFFFFF);
        return out;
    }
    void MovePointer(Point screen) override { desktop_.move(screen); }
    void ClickLeft() override {
        desktop_.button(display::Button::Left, true);
        desktop_.button(display::Button::Left, false);
    }
    void Type(char letter) override { desktop_.press(static_cast<unsigned>(letter)); }
    void RequestClose(SurfaceId surface, const std::string&) override { desktop_.request_close(surface); }
    void AddForeignWindow(const std::string& class_name) override { desktop_.add_foreign_window(class_name); }
    Point CursorHotspot(Point) override {
        const display::headless::CursorRecord* c = desktop_.current_cursor();
        return c && !c->system ? Point{c->image.hot_x, c->image.hot_y} : Point{-1, -1};
    }
    bool LoseDisplay() override { return false; }

protected:
    bool Pending() override { return desktop_.pending_steps() > 0; }

private:
    display::headless::HeadlessBackend desktop_;
};

class X11Driver final : public Driver {
public:
    explicit X11Driver(const display::BackendBootstrap& bootstrap) : session_({"", 0, true}) {
        setenv("DISPLAY", session_.display_name().c_str(), 1);
        std::string error;
        backend_ = bootstrap.open(&error);
        if (!backend_) ADD_FAILURE() << error;
    }
    display::Backend& backend() override { return *backend_; }
    // The backend draws on exposure, which it handles while it waits for
    // input: pointer moves over the surface keep it waiting and returning.
    std::vector<std::uint32_t> Shown(SurfaceId, Rect b, const std::vector<std::uint32_t>& want) override {
        std::vector<std::uint32_t> got;
        Recorder ignored;
        for (int i = 0; i < 100; ++i) {
            got = session_.Capture({b.left, b.top, b.right - b.left, b.bottom - b.top});
            if (got == want) break;
            session_.MoveTo(b.left + 1 + i % 2, b.top + 1);
            backend_->wait(ignored);
            usleep(20 * 1000);
        }
        return got;
    }
    void MovePointer(Point screen) override { session_.MoveTo(screen.x, screen.y); }
    void ClickLeft() override { session_.Click(1); }
    void Type(char letter) override { session_.Tap(XK_a + static_cast<unsigned long>(letter - 'A')); }
    // The backend's window reaches the server over its own connection, so
    // this connection may look before the server has made it: look again
    // until it is there.
    void RequestClose(SurfaceId, const std::string& class_name) override {
        Window window = 0;
        WaitUntil([&] { return (window = FindByClass(DefaultRootWindow(session_.dpy()), class_name)) != 0; });
        ASSERT_NE(window, 0u) << "no window of class " << class_name;
        session_.RequestClose(window);
    }
    void AddForeignWindow(const std::string& class_name) override {
        Display* dpy = session_.dpy();
        const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 20, 20, 0, 0, 0);
        std::string name = "other", cls = class_name;
        XClassHint hint{name.data(), cls.data()};
        XSetClassHint(dpy, w, &hint);
        XMapWindow(dpy, w);
        XSync(dpy, False);
    }
    Point CursorHotspot(Point want) override {
        Point got{-1, -1};
        WaitUntil([&] {
            const CursorShot c = session_.Cursor();
            got = {c.xhot, c.yhot};
            return got.x == want.x && got.y == want.y;
        });
        return got;
    }
    bool LoseDisplay() override {
        session_.KillServer();
        return true;
    }
    const char* LossLine() const override { return "^[^\n]*: lost the connection to the X display\n$"; }

protected:
    // The test's own connection can see whether anything is on its way;
    // the x11 backend blocks until its server sends input, and XTest input
    // that was made arrives. Waiting is bounded by WaitFor's count.
    bool Pending() override { return true; }

private:
    Window FindByClass(Window under, const std::string& class_name) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(session_.dpy(), under, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            if (session_.WmClass(children[i]).second == class_name) found = children[i];
            if (!found) found = FindByClass(children[i], class_name);
        }
        if (children) XFree(children);
        return found;
    }

    XSession session_;
    std::unique_ptr<display::Backend> backend_;
};

// The template backend: it shows nothing and no input ever comes, so only
// what needs neither is asked of it; its wait() ends the process as a
// lost display does.
class DummyDriver final : public Driver {
public:
    explicit DummyDriver(const display::BackendBootstrap& bootstrap) {
        std::string error;
        backend_ = bootstrap.open(&error);
        if (!backend_) ADD_FAILURE() << error;
    }
    display::Backend& backend() override { return *backend_; }
    bool Shows() const override { return false; }
    bool TakesInput() const override { return false; }
    std::vector<std::uint32_t> Shown(SurfaceId, Rect, const std::vector<std::uint32_t>&) override { return {}; }
    void MovePointer(Point) override {}
    void ClickLeft() override {}
    void Type(char) override {}
    void RequestClose(SurfaceId, const std::string&) override {}
    void AddForeignWindow(const std::string&) override {}
    Point CursorHotspot(Point) override { return {-1, -1}; }
    // It never had input: waiting ends the process at once.
    bool LoseDisplay() override { return true; }
    const char* LossLine() const override { return "^[^\n]*: the dummy display has no input\n$"; }

protected:
    bool Pending() override { return false; }

private:
    std::unique_ptr<display::Backend> backend_;
};

// The driver of each backend of the bootstrap table, by the table's name.
struct DriverFor {
    const char* name;
    std::unique_ptr<Driver> (*make)(const display::BackendBootstrap& bootstrap);
};
const DriverFor kDrivers[] = {
    {"x11",
     [](const display::BackendBootstrap& b) -> std::unique_ptr<Driver> { return std::make_unique<X11Driver>(b); }},
    {"dummy",
     [](const display::BackendBootstrap& b) -> std::unique_ptr<Driver> { return std::make_unique<DummyDriver>(b); }},
};

const DriverFor* FindDriver(const std::string& name) {
    for (const DriverFor& d : kDrivers)
        if (name == d.name) return &d;
    return nullptr;
}

// The backends under test: the headless desktop (the tests' own, not in
// the table) and every backend of the bootstrap table.
std::vector<std::string> BackendNames() {
    std::vector<std::string> names{"headless"};
    for (const display::BackendBootstrap& b : display::Bootstraps()) names.push_back(b.name);
    return names;
}

std::unique_ptr<Driver> MakeDriver(const std::string& name) {
    if (name == "headless") return std::make_unique<HeadlessDriver>();
    const auto table = display::Bootstraps();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& b) { return name == b.name; });
    const DriverFor* driver = FindDriver(name);
    if (row == table.end() || !driver) return nullptr;
    return driver->make(*row);
}

TEST(BackendConformanceTable, EveryBackendOfTheBootstrapTableHasADriver) {
    for (const display::BackendBootstrap& b : display::Bootstraps())
        EXPECT_NE(FindDriver(b.name), nullptr)
            << "no Driver for the backend \"" << b.name << "\": add one above, so that this suite runs against it";
}

// A waiting backend that gets no input must not hang the suite.
void Watchdog() {
    signal(SIGALRM, [](int) {
        static const char text[] = "the backend waited for input that never came\n";
        if (write(2, text, sizeof text - 1) < 0) _exit(3);
        _exit(3);
    });
    alarm(60);
}

class BackendConformance : public ::testing::TestWithParam<std::string> {
protected:
    BackendConformance() : driver_(MakeDriver(GetParam())) { Watchdog(); }
    ~BackendConformance() override { alarm(0); }

    void SetUp() override {
        if (!driver_) GTEST_FAIL() << "no Driver for the backend " << GetParam();
    }

    // A shown surface at 100, 80 of 200 by 150 pixels, "ConformanceA",
    // presented grey.
    SurfaceId GreySurface() {
        const SurfaceId id = Shown({100, 80, 300, 230}, "ConformanceA");
        PresentImage(backend(), id, display::Image::Filled(200, 150, 0x808080));
        return id;
    }

    // What the driver reads back equals `want`, where the display shows.
    void ExpectShown(SurfaceId surface, Rect bounds, const std::vector<std::uint32_t>& want, const std::string& when) {
        if (!driver_->Shows()) return;
        EXPECT_EQ(driver_->Shown(surface, bounds, want), want) << when;
    }

    display::Backend& backend() { return driver_->backend(); }

    // A shown surface at `bounds`, with the class `class_name`.
    SurfaceId Shown(Rect bounds, const std::string& class_name) {
        display::SurfaceDesc desc;
        desc.bounds = bounds;
        desc.title = "conformance";
        desc.class_name = class_name;
        const SurfaceId id = backend().create_surface(desc);
        backend().set_visible(id, true);
        return id;
    }

    std::unique_ptr<Driver> driver_;
};

TEST_P(BackendConformance, TheScreenHasASizeAWorkAreaInsideItAndADpi) {
    const display::ScreenInfo s = backend().screen();
    EXPECT_GT(s.width, 0);
    EXPECT_GT(s.height, 0);
    EXPECT_GE(s.work_area.left, 0);
    EXPECT_GE(s.work_area.top, 0);
    EXPECT_LE(s.work_area.right, s.width);
    EXPECT_LE(s.work_area.bottom, s.height);
    EXPECT_LT(s.work_area.left, s.work_area.right);
    EXPECT_LT(s.work_area.top, s.work_area.bottom);
    EXPECT_GE(s.dpi, 48);
}

TEST_P(BackendConformance, SurfacesGetFreshIdsAndShowWhatIsPresented) {
    const Rect bounds{100, 80, 164, 128};
    const SurfaceId a = Shown(bounds, "ConformanceA");
    const SurfaceId b = Shown({300, 80, 320, 100}, "ConformanceB");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    // A field with a square in it, alpha ignored.
    display::Image frame = display::Image::Filled(64, 48, 0xFF336699);
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 25; ++x) frame.at(x, y) = 0x00FFCC00;
    PresentImage(backend(), a, frame);
    std::vector<std::uint32_t> want;
    for (std::uint32_t p : frame.pixels) want.push_back(p & 0x00FFFFFF);
    ExpectShown(a, bounds, want, "the frame presented");
    backend().destroy_surface(b);
    const SurfaceId c = Shown({300, 80, 320, 100}, "ConformanceC");
    EXPECT_NE(c, a);
    EXPECT_NE(c, b) << "an id is not reused";
}

TEST_P(BackendConformance, FrameMemoryKeepsWhatWasPaintedAndAPartPresentedShowsWithTheRest) {
    const Rect bounds{100, 80, 164, 128};
    const SurfaceId a = Shown(bounds, "ConformanceA");
    display::FrameMemory m = backend().frame_memory(a, 64, 48);
    ASSERT_NE(m.pixels, nullptr);
    ASSERT_GE(m.stride, 64);
    std::vector<std::uint32_t> want(64 * 48, 0x336699);
    bool zeros = true;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            zeros = zeros && m.pixels[y * m.stride + x] == 0;
            m.pixels[y * m.stride + x] = 0x336699;
        }
    EXPECT_TRUE(zeros) << "memory of a new size holds zeros";
    backend().present(a, {0, 0, 64, 48});
    ExpectShown(a, bounds, want, "the first frame");
    // Each later frame paints one square into the memory asked for anew
    // (which may have moved) and presents only that square.
    const Rect squares[] = {{5, 10, 25, 20}, {40, 30, 60, 46}, {0, 0, 64, 1}};
    std::uint32_t colour = 0xFFCC00;
    for (const Rect& r : squares) {
        m = backend().frame_memory(a, 64, 48);
        ASSERT_NE(m.pixels, nullptr);
        bool kept = true;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) kept = kept && m.pixels[y * m.stride + x] == want[y * 64 + x];
        EXPECT_TRUE(kept) << "the memory holds the frame painted so far";
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) m.pixels[y * m.stride + x] = want[y * 64 + x] = colour;
        backend().present(a, r);
        ExpectShown(a, bounds, want, "after the square at " + std::to_string(r.left) + "," + std::to_string(r.top));
        colour ^= 0x5A5A5A;
    }
}

TEST_P(BackendConformance, PointerAndButtonsArriveRelativeToTheSurface) {
    if (!driver_->TakesInput()) GTEST_SKIP() << "the display takes no input";
    const SurfaceId a = GreySurface();
    Recorder r;
    driver_->MovePointer({150, 110});
    const std::string at = std::to_string(a) + " 50,30";
    EXPECT_TRUE(driver_->WaitFor(r, "move " + at));
    driver_->ClickLeft();
    EXPECT_TRUE(driver_->WaitFor(r, "button " + std::to_string(a) + " left up 50,30"));
    EXPECT_TRUE(r.Has("button " + std::to_string(a) + " left down 50,30"));
}

TEST_P(BackendConformance, TheFocusedSurfaceIsActivatedAndGetsKeysAsVirtualKeyCodes) {
    if (!driver_->TakesInput()) GTEST_SKIP() << "the display takes no input";
    const SurfaceId a = GreySurface();
    backend().focus(a);
    Recorder r;
    // A server grants the focus once the window is shown; the headless
    // desktop at once, without an event.
    const bool activated = driver_->WaitFor(r, "active " + std::to_string(a) + " 1");
    driver_->Type('I');
    EXPECT_TRUE(driver_->WaitFor(r, "key " + std::to_string(a) + " 73 up"));
    EXPECT_TRUE(r.Has("key " + std::to_string(a) + " 73 down")) << "a fresh press is no repeat";
    if (GetParam() == "x11") { EXPECT_TRUE(activated); }
}

TEST_P(BackendConformance, ACloseRequestNamesItsSurface) {
    if (!driver_->TakesInput()) GTEST_SKIP() << "the display takes no input";
    const SurfaceId a = GreySurface();
    Recorder r;
    driver_->RequestClose(a, "ConformanceA");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(driver_->WaitFor(r, "close " + std::to_string(a)));
}

TEST_P(BackendConformance, TheSurfacesCursorShowsOverIt) {
    const SurfaceId a = GreySurface();
    display::CursorImage image{display::Image::Filled(16, 16, 0xFF000000), 3, 5};
    const display::CursorId cursor = backend().create_cursor(image);
    ASSERT_NE(cursor, 0u);
    const display::CursorId arrow = backend().system_cursor(display::SystemCursor::Arrow);
    EXPECT_NE(arrow, 0u);
    EXPECT_EQ(backend().system_cursor(display::SystemCursor::Arrow), arrow) << "one id per kind";
    EXPECT_NE(arrow, cursor);
    backend().set_cursor(a, cursor);
    if (!driver_->TakesInput()) return;  // no pointer to show it under
    Recorder r;
    driver_->MovePointer({150, 110});
    EXPECT_TRUE(driver_->WaitFor(r, "move " + std::to_string(a) + " 50,30"));
    const Point hot = driver_->CursorHotspot({3, 5});
    EXPECT_EQ(hot.x, 3);
    EXPECT_EQ(hot.y, 5);
}

TEST_P(BackendConformance, OtherProgramsWindowsAreFoundByClass) {
    EXPECT_FALSE(backend().foreign_window_exists("KORVA"));
    if (!driver_->TakesInput()) return;  // a display without other programs
    driver_->AddForeignWindow("KORVA");
    EXPECT_TRUE(WaitUntil([&] { return backend().foreign_window_exists("KORVA"); }));
    EXPECT_FALSE(backend().foreign_window_exists("KORV"));
}

// In a child process with a display of its own, so that the loss leaves
// the fixture's alone.
// A backend that can have no input ends the same way.
TEST_P(BackendConformance, LosingTheDisplayEndsTheProgramWithOneLine) {
    if (GetParam() == "headless") GTEST_SKIP() << "the headless desktop has no display to lose";
    EXPECT_EXIT(
        {
            std::unique_ptr<Driver> own = MakeDriver(GetParam());
            if (!own->LoseDisplay()) std::_Exit(0);
            Recorder r;
            own->backend().wait(r);
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), driver_->LossLine());
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendConformance, ::testing::ValuesIn(BackendNames()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace e2e
