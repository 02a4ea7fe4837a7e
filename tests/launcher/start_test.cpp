// The launcher as it starts: placed in the centre of the work area (and
// back inside an area too small for it), its size, title and icons, the
// first frame (the plain picture above the dialog's face-coloured bottom
// row), and a second launcher that starts beside a window like its own.
#include "launcher_fixture.h"
#include "launcher_size.h"

namespace {

struct PlacementCase {
    const char* what;
    display::Rect workArea;
    POINT topLeft;
};

const PlacementCase kPlacements[] = {
    {"the default desktop", {0, 0, 1024, 728}, {271, 183}},
    {"an area off the origin", {100, 50, 1024, 728}, {321, 208}},
    {"an area before the origin", {-200, -100, 824, 628}, {71, 83}},
    {"an area smaller than the window", {300, 200, 700, 500}, {300, 200}},
    {"an area narrower than the window", {0, 0, 400, 728}, {0, 183}},
    {"an area lower than the window", {0, 100, 1024, 400}, {271, 100}},
};

class StartTest : public LauncherTest {};

TEST_F(StartTest, CentredInTheWorkAreaAndMovedBackInside) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.what);
        display::headless::Config config;
        config.work_area = c.workArea;
        UseLauncherDesktop(config);
        RECT shown{};
        display::Rect bounds{};
        RunLauncher([&](const Launcher& l) {
            shown = l.window;
            bounds = desktop().surface(l.surface)->desc.bounds;
            desktop().press(VK_ESCAPE);
        });
        EXPECT_EQ(shown.left, c.topLeft.x);
        EXPECT_EQ(shown.top, c.topLeft.y);
        EXPECT_EQ(shown.right - shown.left, test_support::kLauncherWidth);
        EXPECT_EQ(shown.bottom - shown.top, test_support::kLauncherHeight);
        EXPECT_EQ(bounds.left, shown.left);
        EXPECT_EQ(bounds.top, shown.top);
        EXPECT_EQ(bounds.right, shown.right);
        EXPECT_EQ(bounds.bottom, shown.bottom);
    }
}

// Command-line arguments change nothing.
TEST_F(StartTest, ShowsTitleIconsAndThePlainPictureAboveTheFaceColour) {
    display::CursorImage icon;
    ASSERT_TRUE(gdi::GetIconImage(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_LAUNCHER)), &icon));
    ASSERT_EQ(icon.image.width, 32);
    ASSERT_EQ(icon.image.height, 32);

    const auto checkShown = [&](const Launcher& l) {
        const display::headless::SurfaceRecord* s = desktop().surface(l.surface);
        EXPECT_TRUE(s->visible);
        EXPECT_EQ(s->desc.title, WINDOW_TITLE_EN);
        EXPECT_TRUE(s->desc.taskbar);
        EXPECT_FALSE(s->desc.decorated);
        EXPECT_EQ(s->desc.owner, 0u);
        char title[64] = {};
        GetWindowTextA(l.hwnd, title, sizeof title);
        EXPECT_STREQ(title, WINDOW_TITLE_EN);
        EXPECT_EQ(s->big_icon.pixels, icon.image.pixels);
        EXPECT_EQ(s->big_icon.width, 32);
        EXPECT_EQ(s->small_icon.pixels, icon.image.pixels);
        EXPECT_EQ(s->small_icon.width, 32);

        RECT client{};
        GetClientRect(l.hwnd, &client);
        EXPECT_EQ(client.right, kClientWidth);
        EXPECT_EQ(client.bottom, kClientHeight);

        // The first frame, before any mouse move.
        ASSERT_EQ(s->frame.width, test_support::kLauncherWidth);
        ASSERT_EQ(s->frame.height, test_support::kLauncherHeight);
        EXPECT_EQ(FrameDiffersFrom(IDB_MENU_NORMAL), "");
        const std::uint32_t face = PixelOf(GetSysColor(COLOR_BTNFACE));
        int faceColumns = 0;
        for (int x = 0; x < kClientWidth; ++x) faceColumns += FramePixel(l.surface, x + 1, 361) == face;
        EXPECT_EQ(faceColumns, kClientWidth) << "client row 360 shows the dialog's face colour";
        // The one-pixel border.
        EXPECT_EQ(FramePixel(l.surface, 0, 0), 0u);
        EXPECT_EQ(FramePixel(l.surface, 481, 362), 0u);
        EXPECT_EQ(FramePixel(l.surface, 481, 100), 0u);
        EXPECT_EQ(l.window.left, 271);
        EXPECT_EQ(l.window.top, 183);
        desktop().press(VK_ESCAPE);
    };
    for (const char* commandLine : {"", "/install D:\\Setup -s"}) {
        SCOPED_TRACE(commandLine);
        UseLauncherDesktop({});
        RunLauncher(checkShown, GetModuleHandleA(nullptr), commandLine);
    }
}

// Another window of the launcher's class and title, one of the layer's and
// one of another program's, does not keep a launcher from starting: it
// looks for no earlier instance of itself and shows a window of its own.
TEST_F(StartTest, ASecondLauncherIsAnIndependentWindow) {
    decoy_ = CreateWindowExA(WS_EX_APPWINDOW, "#32770", "KORVA Installation", WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 10,
                             test_support::kLauncherWidth, test_support::kLauncherHeight, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(decoy_, nullptr);
    desktop().add_foreign_window("#32770");
    Pump();
    const display::SurfaceId decoySurface = SurfaceOf(decoy_);
    ASSERT_NE(decoySurface, 0u);

    RunLauncher([&](const Launcher& l) {
        EXPECT_NE(l.hwnd, decoy_);
        EXPECT_NE(l.surface, decoySurface);
        EXPECT_EQ(l.window.left, 271);
        EXPECT_EQ(l.window.top, 183);
        EXPECT_EQ(desktop().surface(l.surface)->desc.owner, 0u);
        EXPECT_EQ(FrameDiffersFrom(IDB_MENU_NORMAL), "");
        EXPECT_TRUE(IsWindowVisible(decoy_));
        desktop().press(VK_ESCAPE);
    });
    EXPECT_TRUE(IsWindow(decoy_));
    EXPECT_TRUE(IsWindowVisible(decoy_));
    EXPECT_FALSE(desktop().surface(decoySurface)->destroyed);
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

}  // namespace
