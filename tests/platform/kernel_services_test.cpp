// The kernel's small services that the layer builds on: MulDiv (dialog
// units), the version, the process error mode, the per-thread last error
// and the string helpers.
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "windows.h"

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsFailureAsMinusOne) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {222, 13, 8, 361},  // 360.75: the dialog's client height
        {323, 6, 4, 485},   // 484.5 rounds up
        {203, 6, 4, 305},   // 304.5 rounds up
        {143, 13, 8, 232},  // 232.375 rounds down
        {-3, 1, 2, -2},     // -1.5 rounds away from zero
        {3, -1, 2, -2},      {-3, -1, 2, 2},
        {5, 1, 3, 2},        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 64 bits
        {INT_MAX, 2, 1, -1},                                        // the result does not fit
        {7, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(Version, IsWindowsFourPointZero) {
    const DWORD version = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(version)), 4);
    EXPECT_EQ(HIBYTE(LOWORD(version)), 0);
}

TEST(ErrorMode, SetReturnsThePreviousModeAndKeepsTheNew) {
    const UINT start = GetErrorMode();
    EXPECT_EQ(SetErrorMode(start | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX), start);
    EXPECT_EQ(GetErrorMode(), start | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    EXPECT_EQ(SetErrorMode(start), start | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

TEST(LastError, BelongsToTheThread) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    DWORD other = 0;
    std::thread([&other] {
        other = GetLastError();
        SetLastError(ERROR_ACCESS_DENIED);
    }).join();
    EXPECT_EQ(other, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(StringHelpers, LengthCopyAndCaselessCompare) {
    EXPECT_EQ(lstrlenA("Setup"), 5);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    char buffer[4] = "xyz";
    EXPECT_EQ(lstrcpynA(buffer, "Patch", 4), buffer);
    EXPECT_STREQ(buffer, "Pat");
    struct Case {
        const char *a, *b;
        int sign;
    };
    const Case cases[] = {{"KORVA", "korva", 0}, {"Setup", "SETUP", 0},         {"a", "B", -1}, {"b", "A", 1},
                          {"Set", "Setup", -1},  {"\xC9t\xE9", "\xE9T\xC9", 0}, {"", "", 0}};
    for (const Case& c : cases) {
        const int result = lstrcmpiA(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

}  // namespace
