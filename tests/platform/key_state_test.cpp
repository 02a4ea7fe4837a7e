// The previous-state bit of a key-down (bit 30 of lParam): set while the
// key is held, and clear again on the next press once the window lost the
// keyboard in between (the release went to another window, unseen).
#include <gtest/gtest.h>

#include "headless_fixture.h"

namespace {

class KeyStateTest : public HeadlessTest {
protected:
    KeyStateTest() {
        window_ = CreateWindowExA(0, "Static", "keys", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        SetFocus(window_);
        surface_ = SurfaceOf(window_);
        Pump();
    }

    // The lParam of the next WM_KEYDOWN that the queue holds after the
    // script's steps so far.
    LPARAM NextKeyDown() {
        desktop().run([] {});
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_KEYDOWN) return msg.lParam;
        }
        return -1;
    }

    HWND window_ = nullptr;
    display::SurfaceId surface_ = 0;
};

constexpr LPARAM kWasDown = LPARAM{1} << 30;

TEST_F(KeyStateTest, APressAfterTheKeyboardWasElsewhereIsFresh) {
    desktop().key('I', true);
    EXPECT_EQ(NextKeyDown() & kWasDown, 0) << "the first press";
    desktop().key('I', true);
    EXPECT_NE(NextKeyDown() & kWasDown, 0) << "pressed again without a release";
    desktop().activate(surface_, false);  // the release goes to another window
    desktop().activate(surface_, true);
    desktop().key('I', true);
    EXPECT_EQ(NextKeyDown() & kWasDown, 0) << "the next press after the keyboard came back";
}

}  // namespace
