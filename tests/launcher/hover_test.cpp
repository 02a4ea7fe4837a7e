// Hover feedback of the running launcher: the picture and the pointer at
// every edge of the three hotspots, a route of moves that swaps pictures
// only where the region changes (the first move included, buttons held or
// not) with at most two picture bitmaps alive, the picture left behind when
// the launcher ends, a picture that fails to load, and the button under the
// pointer lighting as soon as a box closes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "launcher_fixture.h"
#include "resources_without.h"

namespace {

struct HoverCase {
    const char* what;
    POINT at;
    UINT picture;
    char cursor;  // 'H' the hand, 'A' the arrow
};

const HoverCase kHoverCases[] = {
    {"Install: top left corner", {303, 117}, IDB_MENU_INSTALL, 'H'},
    {"Install: last pixel", {461, 155}, IDB_MENU_INSTALL, 'H'},
    {"Install: right edge, x 462 in row 140, on the pill", {462, 140}, IDB_MENU_NORMAL, 'A'},
    {"Install: bottom edge", {380, 156}, IDB_MENU_NORMAL, 'A'},
    {"Install: left of it, on the pill", {302, 140}, IDB_MENU_NORMAL, 'A'},
    {"Install: above it", {380, 116}, IDB_MENU_NORMAL, 'A'},
    {"row 175, the top row of the Browse pill", {380, 175}, IDB_MENU_NORMAL, 'A'},
    {"Browse: top left corner", {303, 176}, IDB_MENU_BROWSE, 'H'},
    {"Browse: last pixel", {461, 214}, IDB_MENU_BROWSE, 'H'},
    {"Browse: right edge", {462, 190}, IDB_MENU_NORMAL, 'A'},
    {"Browse: bottom edge", {380, 215}, IDB_MENU_NORMAL, 'A'},
    {"Exit: top left corner", {305, 232}, IDB_MENU_EXIT, 'H'},
    {"Exit: x 463 in row 250, beside the pill on its shadow", {463, 250}, IDB_MENU_EXIT, 'H'},
    {"Exit: last pixel", {466, 270}, IDB_MENU_EXIT, 'H'},
    {"Exit: right edge", {467, 250}, IDB_MENU_NORMAL, 'A'},
    {"Exit: left of it, on the pill", {304, 250}, IDB_MENU_NORMAL, 'A'},
    {"Exit: bottom edge", {380, 271}, IDB_MENU_NORMAL, 'A'},
    {"the photograph", {100, 100}, IDB_MENU_NORMAL, 'A'},
    {"the bottom row, below the picture", {240, 360}, IDB_MENU_NORMAL, 'A'},
    {"the bottom right corner", {479, 360}, IDB_MENU_NORMAL, 'A'},
};

// A point of another region than the case's, visited first so that every
// case makes the launcher change its picture.
POINT Elsewhere(const HoverCase& c) { return c.picture == IDB_MENU_NORMAL ? POINT{380, 140} : POINT{10, 10}; }

class HoverTest : public LauncherTest {};

TEST_F(HoverTest, EachHotspotShowsItsLitPictureAndTheHandElsewhereThePlainOneAndTheArrow) {
    RunLauncher([&](const Launcher&) {
        for (const HoverCase& c : kHoverCases) {
            MoveTo(Elsewhere(c));
            MoveTo(c.at);
            Then([this, &c] {
                SCOPED_TRACE(c.what);
                EXPECT_EQ(FrameDiffersFrom(c.picture), "") << "shows picture " << ShownPicture();
                EXPECT_EQ(CursorShown(), c.cursor);
            });
        }
        desktop().press(VK_ESCAPE);
    });
}

// Records the picture control's STM_SETIMAGE messages and the GDI objects
// alive while each is handled, that is with the new picture loaded and the
// old one not yet deleted.
struct SwapRecorder {
    static inline WNDPROC previous = nullptr;
    static inline int swaps = 0;
    static inline DWORD mostObjects = 0;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == STM_SETIMAGE && wParam == IMAGE_BITMAP) {
            ++swaps;
            mostObjects = std::max(mostObjects, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
        }
        return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
    }
    static void Install(HWND control) {
        swaps = 0;
        mostObjects = 0;
        previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SwapRecorder::Proc)));
    }
};

struct RouteStep {
    const char* what;
    POINT at;
    unsigned modifiers;
    UINT picture;
    char cursor;
    bool swaps;  // a new picture is loaded and the old one deleted
};

const RouteStep kRoute[] = {
    {"the first move, outside the hotspots, swaps in a fresh plain picture", {10, 10}, 0, IDB_MENU_NORMAL, 'A', true},
    {"again outside", {200, 300}, 0, IDB_MENU_NORMAL, 'A', false},
    {"into Install", {303, 117}, 0, IDB_MENU_INSTALL, 'H', true},
    {"within Install", {400, 130}, 0, IDB_MENU_INSTALL, 'H', false},
    {"within Install, left button held", {461, 155}, display::kLeftButton, IDB_MENU_INSTALL, 'H', false},
    {"within Install once more", {303, 150}, 0, IDB_MENU_INSTALL, 'H', false},
    {"straight into Exit", {463, 250}, 0, IDB_MENU_EXIT, 'H', true},
    {"straight into Browse, right button held", {303, 176}, display::kRightButton, IDB_MENU_BROWSE, 'H', true},
    {"straight back into Install", {461, 117}, 0, IDB_MENU_INSTALL, 'H', true},
    {"out, left button held", {100, 100}, display::kLeftButton, IDB_MENU_NORMAL, 'A', true},
    {"into Exit, left button and Shift held",
     {305, 232},
     display::kLeftButton | display::kShift,
     IDB_MENU_EXIT,
     'H',
     true},
    {"within Exit, left button held", {466, 270}, display::kLeftButton, IDB_MENU_EXIT, 'H', false},
};

TEST_F(HoverTest, PicturesSwapOnlyWhereTheRegionChangesWithAtMostTwoAlive) {
    const DWORD objectsBefore = GdiObjects();
    HBITMAP last = nullptr;
    RunLauncher([&](const Launcher&) {
        struct State {
            HBITMAP shown;
            DWORD objects;
            int swaps;
        };
        auto state = std::make_shared<State>(State{PictureHandle(), GdiObjects(), 0});
        ASSERT_NE(state->shown, nullptr) << "the control shows the template's picture";
        SwapRecorder::Install(GetDlgItem(launcher_.hwnd, IDC_PICTURE));
        for (const RouteStep& step : kRoute) {
            MoveTo(step.at, step.modifiers);
            Then([this, &step, state, &last] {
                SCOPED_TRACE(step.what);
                EXPECT_EQ(FrameDiffersFrom(step.picture), "") << "shows picture " << ShownPicture();
                EXPECT_EQ(CursorShown(), step.cursor);
                const HBITMAP now = PictureHandle();
                EXPECT_NE(now, nullptr);
                if (step.swaps) {
                    ++state->swaps;
                    EXPECT_NE(now, state->shown);
                    BITMAP info{};
                    EXPECT_EQ(GetObjectA(state->shown, sizeof info, &info), 0) << "the old picture is deleted";
                } else {
                    EXPECT_EQ(now, state->shown) << "no new picture is loaded";
                }
                EXPECT_EQ(SwapRecorder::swaps, state->swaps);
                EXPECT_EQ(GdiObjects(), state->objects) << "one picture alive between moves";
                EXPECT_EQ(SwapRecorder::mostObjects, state->objects + 1) << "two pictures alive during a swap";
                state->shown = now;
                last = now;
            });
        }
        desktop().press(VK_ESCAPE);
    });

    // The dialog deleted no picture when it went, and held none: what is
    // left is the picture the control showed last (the control does not
    // delete the pictures it is given).
    EXPECT_EQ(GdiObjects(), objectsBefore + 1);
    const Pixels left = BitmapPixels(last);
    EXPECT_EQ(FirstDifference(left, Picture(kRoute[std::size(kRoute) - 1].picture)), "");
    DeleteObject(last);
    EXPECT_EQ(GdiObjects(), objectsBefore);
}

TEST_F(HoverTest, AFailedLoadKeepsThePictureAndIsNotRetriedInTheSameRegion) {
    ResourcesWithout resources(2, IDB_MENU_EXIT);  // RT_BITMAP
    ASSERT_EQ(LoadBitmapA(resources.handle(), MAKEINTRESOURCEA(IDB_MENU_EXIT)), nullptr);
    HBITMAP install = LoadBitmapA(resources.handle(), MAKEINTRESOURCEA(IDB_MENU_INSTALL));
    ASSERT_NE(install, nullptr);
    DeleteObject(install);

    struct Step {
        const char* what;
        POINT at;
        UINT picture;
        char cursor;
        bool swaps;       // a new picture is shown
        bool failedLoad;  // a load was tried and failed (its last error is left)
    };
    static const Step kSteps[] = {
        {"into Exit: the load fails, the plain picture stays", {400, 250}, IDB_MENU_NORMAL, 'H', false, true},
        {"within Exit: no new attempt", {420, 260}, IDB_MENU_NORMAL, 'H', false, false},
        {"within Exit again", {306, 233}, IDB_MENU_NORMAL, 'H', false, false},
        {"into Install", {400, 130}, IDB_MENU_INSTALL, 'H', true, false},
        {"into Exit: the lit Install stays", {400, 250}, IDB_MENU_INSTALL, 'H', false, true},
        {"within Exit: no new attempt", {450, 240}, IDB_MENU_INSTALL, 'H', false, false},
        {"out", {10, 10}, IDB_MENU_NORMAL, 'A', true, false},
    };
    RunLauncher(
        [&](const Launcher&) {
            auto shown = std::make_shared<HBITMAP>(PictureHandle());
            for (const Step& step : kSteps) {
                Then([] { SetLastError(ERROR_SUCCESS); });
                MoveTo(step.at);
                Then([this, &step, shown] {
                    SCOPED_TRACE(step.what);
                    const DWORD error = GetLastError();
                    EXPECT_EQ(error != ERROR_SUCCESS, step.failedLoad) << "last error " << error;
                    EXPECT_EQ(FrameDiffersFrom(step.picture), "") << "shows picture " << ShownPicture();
                    EXPECT_EQ(CursorShown(), step.cursor);
                    const HBITMAP now = PictureHandle();
                    EXPECT_EQ(now != *shown, step.swaps);
                    *shown = now;
                });
            }
            desktop().press(VK_ESCAPE);
        },
        resources.handle());
}

}  // namespace

namespace {

// The launcher hears of no pointer leaving its window: a button lit when
// the pointer left straight from its hotspot stays lit until the next move
// over the window.
TEST_F(HoverTest, LeavingTheWindowFromAHotspotLeavesTheButtonLit) {
    RunLauncher([&](const Launcher& l) {
        MoveTo({400, 130});
        const display::Rect& window = desktop().surface(l.surface)->desc.bounds;
        desktop().move({window.right + 50, window.top + 130});
        Then([this] { EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), ""); });
        MoveTo({10, 10});
        Then([this] { EXPECT_EQ(FrameDiffersFrom(IDB_MENU_NORMAL), ""); });
        desktop().press(VK_ESCAPE);
    });
}

// As on the platform, a window shown, hidden, destroyed or moved makes a
// fresh mouse move for the window under the pointer, even where that window
// stays the same: once a box closes, the button under the pointer lights
// and the hand shows at once, also where the box never covered it (so the
// display reports no move there).
TEST_F(HoverTest, TheButtonUnderThePointerLightsAsSoonAsABoxCloses) {
    RunLauncher([&](const Launcher&) {
        MoveTo({10, 10});
        desktop().press(VK_F1);
        Then([this] {
            const std::vector<display::SurfaceId> boxes = desktop().modal_surfaces();
            ASSERT_EQ(boxes.size(), 1u);
            const display::Rect box = desktop().surface(boxes[0])->desc.bounds;
            const auto covered = [&box](display::Point p) {
                return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
            };
            // A point of Install that the box leaves uncovered.
            std::optional<POINT> uncovered;
            for (int x = 461; x >= 303 && !uncovered; --x)
                for (int y = 117; y <= 155 && !uncovered; ++y)
                    if (!covered(ScreenPoint({x, y}))) uncovered = POINT{x, y};
            ASSERT_TRUE(uncovered) << "the box covers all of Install";
            // Over the launcher while the box is open: no mouse move reaches it.
            MoveTo(*uncovered);
            Then([this] {
                EXPECT_EQ(FrameDiffersFrom(IDB_MENU_NORMAL), "");
                EXPECT_EQ(CursorShown(), 'A');
            });
            desktop().press(VK_RETURN);  // the box closes; the pointer stays where it is
            Then([this] {
                EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "") << "shows picture " << ShownPicture();
                EXPECT_EQ(CursorShown(), 'H');
            });
            desktop().press(VK_ESCAPE);
        });
    });
}

}  // namespace
