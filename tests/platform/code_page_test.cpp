// Code pages as the layer's multibyte text relies on them: lead bytes of
// the double-byte pages, stepping by whole characters on 1252, 932 and
// UTF-8 (so that a trail byte with the backslash's value is no backslash),
// and the conversions to and from UTF-16.
//
// The ANSI code page is read once per process from WINLAYER_ACP, so each
// stepping case runs in a fresh copy of this test binary (a "threadsafe"
// death test re-executes it) with the variable set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows.h"

namespace {

// ---- Lead bytes -----------------------------------------------------------

TEST(CodePage, LeadBytesOfTheDoubleBytePages) {
    struct Case {
        UINT page;
        BYTE byte;
        bool lead;
    };
    const Case cases[] = {
        {932, 0x80, false},  {932, 0x81, true},   {932, 0x9F, true},      {932, 0xA0, false},     {932, 0xB1, false},
        {932, 0xDF, false},  {932, 0xE0, true},   {932, 0xFC, true},      {932, 0xFD, false},     {932, 0x5C, false},
        {936, 0x80, false},  {936, 0x81, true},   {936, 0xFE, true},      {936, 0xFF, false},     {949, 0x81, true},
        {949, 0xFE, true},   {949, 0xFF, false},  {950, 0x80, false},     {950, 0xA4, true},      {950, 0xFE, true},
        {1252, 0x81, false}, {1252, 0xE9, false}, {CP_UTF8, 0xC3, false}, {CP_UTF8, 0xE2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDBCSLeadByteEx(c.page, c.byte), c.lead ? TRUE : FALSE)
            << "page " << c.page << " byte 0x" << std::hex << unsigned{c.byte};
}

// ---- Stepping under a given ANSI code page -------------------------------

struct SteppingCase {
    const char* acp;  // WINLAYER_ACP, or nullptr for the default
    UINT expected_acp;
    const char* text;
    std::vector<int> boundaries;  // offsets of the characters, and the end
    int first_backslash;          // found by stepping; -1 for none
};

const SteppingCase kStepping[] = {
    {nullptr, 1252, "a\xE9\\\x81z", {0, 1, 2, 3, 4, 5}, 2},
    // 0x95 0x5C is one kanji; its trail byte is not the backslash after it.
    {"932", 932, "\x95\x5C\\x", {0, 2, 3, 4}, 2},
    {"932", 932, "a\x82\xA0\xB1\\", {0, 1, 3, 4, 5}, 4},
    {"932", 932, "\x95\x5C\x95\x5C", {0, 2, 4}, -1},
    {"932", 932, "ab\x95", {0, 1, 2, 3}, -1},  // a lead byte just before the end stands alone
    {"936", 936, "\xD6\x5C\\", {0, 2, 3}, 2},
    {"65001", CP_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\\", {0, 1, 3, 6, 10, 11}, 10},
    {"65001", CP_UTF8, "\xE2\x82z\x80", {0, 2, 3, 4}, -1},  // cut and stray sequences
};

// Runs in the child: reports each mismatch on stderr, returns their count.
int check_stepping(const SteppingCase& c) {
    int failures = 0;
    auto fail = [&failures](const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ++failures;
    };
    if (GetACP() != c.expected_acp) fail("GetACP " + std::to_string(GetACP()));
    const char* p = c.text;
    std::vector<int> forward = {0};
    int backslash = -1;
    while (*p) {
        if (*p == '\\' && backslash < 0) backslash = static_cast<int>(p - c.text);
        p = CharNextA(p);
        forward.push_back(static_cast<int>(p - c.text));
    }
    if (CharNextA(p) != p) fail("CharNextA moved past the terminator");
    if (forward != c.boundaries) fail("CharNextA boundaries differ");
    if (backslash != c.first_backslash) fail("first backslash at " + std::to_string(backslash));
    std::vector<int> backward = {static_cast<int>(p - c.text)};
    while (p > c.text) {
        p = CharPrevA(c.text, p);
        backward.push_back(static_cast<int>(p - c.text));
    }
    std::reverse(backward.begin(), backward.end());
    if (backward != c.boundaries) fail("CharPrevA boundaries differ");
    if (CharPrevA(c.text, c.text) != c.text) fail("CharPrevA moved before the start");
    return failures;
}

TEST(CodePage, CharNextAndCharPrevStepOverWholeCharacters) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const SteppingCase& c : kStepping) {
        SCOPED_TRACE(std::string("WINLAYER_ACP=") + (c.acp ? c.acp : "(unset)") + " text of " +
                     std::to_string(c.boundaries.back()) + " bytes");
        if (c.acp) setenv("WINLAYER_ACP", c.acp, 1);
        else unsetenv("WINLAYER_ACP");
        EXPECT_EXIT(std::exit(check_stepping(c)), testing::ExitedWithCode(0), "");
    }
    unsetenv("WINLAYER_ACP");
}

TEST(CodePage, UnsupportedSettingFallsBackTo1252) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("WINLAYER_ACP", "1251", 1);
    EXPECT_EXIT(std::exit(GetACP() == 1252 && !IsDBCSLeadByte(0x81) ? 0 : 1), testing::ExitedWithCode(0), "");
    unsetenv("WINLAYER_ACP");
}

// ---- Conversions ----------------------------------------------------------

struct ConversionCase {
    UINT page;
    std::string bytes;
    std::u16string text;
};

const ConversionCase kConversions[] = {
    {1252, "A\x80\xE9\x9F\x81", u"A\u20AC\u00E9\u0178\u0081"},
    {932, "\x95\x5C\x82\xA0\xB1", u"\u8868\u3042\uFF71"},
    {936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
    {949, "\xC7\xD1\xB1\xDB", u"\uD55C\uAE00"},
    {950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
    {CP_UTF8, "\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
};

TEST(CodePage, ConvertsBothWays) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        const int n = static_cast<int>(c.bytes.size());
        ASSERT_EQ(MultiByteToWideChar(c.page, 0, c.bytes.data(), n, nullptr, 0), static_cast<int>(c.text.size()));
        std::u16string wide(c.text.size(), u'\0');
        ASSERT_EQ(MultiByteToWideChar(c.page, 0, c.bytes.data(), n, wide.data(), static_cast<int>(wide.size())),
                  static_cast<int>(c.text.size()));
        EXPECT_EQ(wide, c.text);

        const int w = static_cast<int>(c.text.size());
        ASSERT_EQ(WideCharToMultiByte(c.page, 0, c.text.data(), w, nullptr, 0, nullptr, nullptr), n);
        std::string narrow(c.bytes.size(), '\0');
        ASSERT_EQ(WideCharToMultiByte(c.page, 0, c.text.data(), w, narrow.data(), n, nullptr, nullptr), n);
        EXPECT_EQ(narrow, c.bytes);
    }
}

TEST(CodePage, TerminatedInputCountsTheTerminatorAndSmallBuffersFail) {
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char narrow[8];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, narrow, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(narrow, "\xC3\xA9");
    EXPECT_EQ(MultiByteToWideChar(4242, 0, "a", 1, wide, 8), 0) << "unsupported page";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, UnmappableAndInvalidCharacters) {
    char narrow[8] = {};
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a\u4E2Db", 3, narrow, 8, nullptr, &used), 3);
    EXPECT_EQ(std::string(narrow, 3), "a?b");
    EXPECT_TRUE(used);
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u00E9", 1, narrow, 8, "*", &used), 1);
    EXPECT_EQ(narrow[0], '*');
    EXPECT_TRUE(used);
    // UTF-8 holds every character and takes no default character.
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 8, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    WCHAR wide[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0,
                                  "a\xC0\xAF"
                                  "b\xED\xA0\x80",
                                  7, wide, 8),
              7);
    EXPECT_EQ(std::u16string(wide, 7), u"a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFD") << "overlong form and surrogate";
}

}  // namespace
