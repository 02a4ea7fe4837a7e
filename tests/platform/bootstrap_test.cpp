// Choosing the display backend: the setting names one or the table's first
// that opens is taken; the dummy is taken only when named; a name of no
// backend, or no display, is one clear line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "bootstrap.h"

namespace {

class BootstrapTest : public testing::Test {
protected:
    BootstrapTest() {
        if (const char* d = std::getenv("DISPLAY")) saved_ = d;
        unsetenv("DISPLAY");  // no X server: x11 cannot open
    }
    ~BootstrapTest() override {
        if (!saved_.empty()) setenv("DISPLAY", saved_.c_str(), 1);
    }
    std::string saved_;
};

TEST_F(BootstrapTest, TheSettingNamesTheBackendOrNoneOpens) {
    // The names of the table, as the error lists them.
    std::string known;
    for (const display::BackendBootstrap& b : display::Bootstraps())
        known += (known.empty() ? "" : ", ") + std::string(b.name);
    struct Case {
        const char* setting;
        bool opens;
        std::string error;
    };
    const Case cases[] = {
        {"dummy", true, ""},
        {"x11", false, "cannot open display (DISPLAY is not set)"},
        {"", false, "cannot open display (DISPLAY is not set)"},  // the dummy is never taken unasked
        {"X11", false, "WINLAYER_DISPLAY names no display backend: \"X11\" (there are: " + known + ")"},
        {"wayland", false, "WINLAYER_DISPLAY names no display backend: \"wayland\" (there are: " + known + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        std::string error;
        const std::unique_ptr<display::Backend> backend = display::OpenBackend(c.setting, &error);
        EXPECT_EQ(backend != nullptr, c.opens);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(BootstrapTest, TheDummyKeepsTheContractWithoutShowingAnything) {
    std::string error;
    const std::unique_ptr<display::Backend> dummy = display::OpenBackend("dummy", &error);
    ASSERT_NE(dummy, nullptr);
    const display::ScreenInfo screen = dummy->screen();
    EXPECT_EQ(screen.width, 1024);
    EXPECT_EQ(screen.dpi, 96);
    const display::SurfaceId a = dummy->create_surface({});
    const display::SurfaceId b = dummy->create_surface({});
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    dummy->destroy_surface(a);
    EXPECT_NE(dummy->create_surface({}), a) << "ids are not reused";
    const display::CursorId arrow = dummy->system_cursor(display::SystemCursor::Arrow);
    EXPECT_NE(arrow, 0u);
    EXPECT_EQ(dummy->system_cursor(display::SystemCursor::Arrow), arrow) << "one id per kind";
    const display::CursorId own = dummy->create_cursor({display::Image::Filled(2, 2, 0xFF000000), 0, 0});
    EXPECT_NE(own, 0u);
    EXPECT_NE(own, arrow);
    dummy->set_cursor(b, own);
    // Ids it did not hand out, or has destroyed, are programmer errors.
    EXPECT_DEBUG_DEATH(dummy->set_visible(a, true), "unknown or destroyed surface");
    EXPECT_DEBUG_DEATH(dummy->set_cursor(b, own + 100), "unknown cursor");
    EXPECT_FALSE(dummy->foreign_window_exists("KORVA"));
    // No input ever comes: waiting ends the process with one line.
    struct NoSink final : display::EventSink {
        void pointer_moved(display::SurfaceId, display::Point, unsigned) override {}
        void button(display::SurfaceId, display::Button, bool, display::Point, unsigned) override {}
        void key(display::SurfaceId, unsigned, bool, bool, unsigned, const display::NativeKey&) override {}
        void close_requested(display::SurfaceId) override {}
        void activated(display::SurfaceId, bool) override {}
        void minimised(display::SurfaceId, bool) override {}
    } sink;
    EXPECT_EXIT(dummy->wait(sink), testing::ExitedWithCode(1), "the dummy display has no input\n");
}

TEST_F(BootstrapTest, EveryBackendHasItsOwnName) {
    std::set<std::string> names;
    for (const display::BackendBootstrap& b : display::Bootstraps()) EXPECT_TRUE(names.insert(b.name).second) << b.name;
}

}  // namespace
