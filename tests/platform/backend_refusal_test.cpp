// What the core does when the display refuses what it asks for, as the
// contract says: a surface refused fails the window's creation, and a
// cursor refused leaves the shape shown before, asked for again the next
// time the cursor is set. The display is the headless desktop behind a
// backend that refuses on demand.
#include "forwarding_backend.h"
#include "headless_fixture.h"

namespace {

// Refuses the next `surfaces` surfaces and `cursors` cursors of the
// program's own image, and counts what it was asked.
class RefusingBackend final : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    int surfaces = 0;
    int cursors = 0;
    int cursors_asked = 0;

    display::SurfaceId create_surface(const display::SurfaceDesc& desc) override {
        if (surfaces > 0) {
            --surfaces;
            return 0;
        }
        return ForwardingBackend::create_surface(desc);
    }
    display::CursorId create_cursor(const display::CursorImage& cursor) override {
        ++cursors_asked;
        if (cursors > 0) {
            --cursors;
            return 0;
        }
        return ForwardingBackend::create_cursor(cursor);
    }
};

class BackendRefusalTest : public HeadlessTest {
protected:
    BackendRefusalTest() : refusing(desktop()) {
        display::Install(&refusing);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "RefusalTest";
        RegisterClassA(&wc);
    }
    ~BackendRefusalTest() override {
        for (HWND hwnd : windows) DestroyWindow(hwnd);
        UnregisterClassA("RefusalTest", nullptr);
        display::Install(&desktop());  // the wrapper goes before the fixture cleans up
    }

    HWND Popup(DWORD style) {
        HWND hwnd = CreateWindowExA(0, "RefusalTest", "refusal", WS_POPUP | style, 100, 100, 200, 150, nullptr, nullptr,
                                    nullptr, nullptr);
        if (hwnd) windows.push_back(hwnd);
        return hwnd;
    }

    // Whether the desktop shows a cursor over the window's surface, and
    // whether it is the system's arrow (else one of the program's images).
    bool ShowsCursor(HWND hwnd, bool system) {
        const display::headless::SurfaceRecord* s = desktop().surface(SurfaceOf(hwnd));
        const display::headless::CursorRecord* c = s ? desktop().cursor(s->cursor) : nullptr;
        return c && c->system == system;
    }

    RefusingBackend refusing;
    std::vector<HWND> windows;
};

// A window created shown fails at once; a modal box fails instead of
// waiting for input to a window nobody sees.
TEST_F(BackendRefusalTest, ARefusedSurfaceFailsTheWindowsCreation) {
    refusing.surfaces = 1;
    SetLastError(0);
    EXPECT_EQ(Popup(WS_VISIBLE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_TRUE(desktop().stacking().empty()) << "nothing is left on the desktop";
    EXPECT_EQ(FindWindowA("RefusalTest", nullptr), nullptr);

    HWND owner = Popup(WS_VISIBLE);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(SurfaceOf(owner), 0u) << "the display takes the next one";
    refusing.surfaces = 1;
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(owner, "text", "caption", MB_OK), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again";
    EXPECT_EQ(desktop().stacking().size(), 1u);
}

TEST_F(BackendRefusalTest, ARefusedCursorKeepsTheShapeShownBeforeAndIsAskedForAgain) {
    HWND hwnd = Popup(WS_VISIBLE);
    ASSERT_NE(hwnd, nullptr);
    SetActiveWindow(hwnd);
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW), hand = LoadCursorA(nullptr, IDC_HAND);
    SetCursor(arrow);
    ASSERT_TRUE(ShowsCursor(hwnd, true)) << "the arrow";

    refusing.cursors = 1;
    SetCursor(hand);
    EXPECT_EQ(refusing.cursors_asked, 1);
    EXPECT_TRUE(ShowsCursor(hwnd, true)) << "the arrow stays";

    SetCursor(arrow);
    SetCursor(hand);
    EXPECT_EQ(refusing.cursors_asked, 2) << "asked again";
    EXPECT_TRUE(ShowsCursor(hwnd, false)) << "the hand, now made";
    SetCursor(arrow);
    SetCursor(hand);
    EXPECT_EQ(refusing.cursors_asked, 2) << "a cursor made once is kept";
}

}  // namespace
