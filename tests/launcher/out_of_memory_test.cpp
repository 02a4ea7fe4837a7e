// The launcher when memory runs out while the pointer moves: a picture
// is decoded straight into the window, so a swap needs no picture-sized
// block of memory and still shows where none can be had; a picture that
// cannot be loaded at all is not shown (HoverTest covers a failed load)
// and the launcher goes on.
#include <memory>

#include "allocation_failures.h"
#include "launcher_fixture.h"

namespace {

class OutOfMemoryTest : public LauncherTest {};

TEST_F(OutOfMemoryTest, WithNoBlockAsBigAsAPictureTheSwapStillShowsAndTheLauncherGoesOn) {
    // Below the size of one decoded picture, above everything else a move needs.
    static constexpr std::size_t kLimit = 256 * 1024;
    RunLauncher([&](const Launcher&) {
        auto plan = std::make_shared<std::unique_ptr<allocation_failures::FailFromSize>>();
        Then([plan] { *plan = std::make_unique<allocation_failures::FailFromSize>(kLimit); });
        MoveTo({400, 130});  // into Install
        Then([this, plan] {
            plan->reset();
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), "");
            EXPECT_EQ(CursorShown(), 'H');
        });
        MoveTo({10, 10});
        MoveTo({400, 130});
        Then([this] { EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), ""); });
        desktop().press(VK_ESCAPE);
    });
}

}  // namespace
