// An idle message loop sleeps: GetMessageA, blocked in the display's wait
// for about 300 ms until another thread makes a descriptor readable, uses
// (almost) no processor time of the GUI thread.
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "headless_fixture.h"

namespace {

long ThreadCpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

class IdleTest : public HeadlessTest {};

TEST_F(IdleTest, GetMessageSleepsWhileNothingHappens) {
    const int fd = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    bool woke = false;
    desktop().block_on(fd, [&] {
        std::uint64_t value = 0;
        ASSERT_EQ(read(fd, &value, sizeof value), static_cast<ssize_t>(sizeof value));
        woke = true;
        PostQuitMessage(7);
    });
    std::thread writer([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::uint64_t one = 1;
        (void)!write(fd, &one, sizeof one);
    });

    const long cpu_before = ThreadCpuMicroseconds();
    MSG msg;
    const BOOL result = GetMessageA(&msg, nullptr, 0, 0);
    const long cpu_used = ThreadCpuMicroseconds() - cpu_before;
    writer.join();
    close(fd);

    EXPECT_TRUE(woke);
    EXPECT_EQ(result, FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    // A polling loop would burn most of the 300 ms; sleeping costs next to nothing.
    EXPECT_LT(cpu_used, 20000);
}

TEST_F(IdleTest, WaitingWithAnEmptyScriptFailsLoudlyInsteadOfHanging) {
    EXPECT_DEATH(
        {
            MSG msg;
            GetMessageA(&msg, nullptr, 0, 0);
        },
        "empty input script");
}

}  // namespace
