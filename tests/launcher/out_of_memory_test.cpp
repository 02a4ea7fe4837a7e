// The launcher when memory runs out while the pointer moves: a picture
// that cannot be allocated is not shown, the one on show stays, and the
// launcher goes on (it swaps pictures again once there is memory).
#include <memory>

#include "allocation_failures.h"
#include "launcher_fixture.h"

namespace {

class OutOfMemoryTest : public LauncherTest {};

TEST_F(OutOfMemoryTest, APictureThatCannotBeAllocatedIsNotShownAndTheLauncherGoesOn) {
    // Below the size of one picture, above everything else a move needs.
    static constexpr std::size_t kLimit = 256 * 1024;
    RunLauncher([&](const Launcher&) {
        auto plan = std::make_shared<std::unique_ptr<allocation_failures::FailFromSize>>();
        Then([plan] { *plan = std::make_unique<allocation_failures::FailFromSize>(kLimit); });
        MoveTo({400, 130});  // into Install
        Then([this, plan] {
            plan->reset();
            EXPECT_EQ(FrameDiffersFrom(IDB_MENU_NORMAL), "");
            EXPECT_EQ(CursorShown(), 'H');
        });
        MoveTo({10, 10});
        MoveTo({400, 130});
        Then([this] { EXPECT_EQ(FrameDiffersFrom(IDB_MENU_INSTALL), ""); });
        desktop().press(VK_ESCAPE);
    });
}

}  // namespace
