// CString on the ANSI code pages the layer supports: searches that step
// over multibyte characters, Left's count rules, Replace without overlap
// and as removal, Format. The code page is read once per process, so the
// 932 and UTF-8 rows run in child processes of this executable started
// with the layer's code-page setting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "afxwin.h"
#include "child_test.h"

namespace {

enum class Op { FindChar, FindText, Left, Replace };

struct Case {
    UINT page;
    Op op;
    const char* text;
    const char* arg1;          // Find: the text (FindChar: its first byte); Replace: old
    const char* arg2;          // Replace: new (may be NULL)
    int count;                 // Left: the count
    int expectedNumber;        // Find: the index; Replace: the count
    const char* expectedText;  // Left, Replace: the result
};

// "\x95\x5C" is one character in 932 whose trail byte has the backslash's
// value; "\xC3\xA9" is one character (e with acute) in UTF-8.
const Case kCases[] = {
    // Find on a single-byte page: every byte is a character.
    {1252, Op::FindChar, "D:\\kits\\disk1\\launcher", "\\", nullptr, 0, 2, nullptr},
    {1252, Op::FindChar, "\\\\host\\share\\launcher", "\\", nullptr, 0, 0, nullptr},
    {1252, Op::FindChar, "", "\\", nullptr, 0, -1, nullptr},
    {1252, Op::FindChar, "launcher", "\\", nullptr, 0, -1, nullptr},
    {1252, Op::FindChar, "\x95\x5C", "\\", nullptr, 0, 1, nullptr},
    {1252, Op::FindText, "abcabc", "ca", nullptr, 0, 2, nullptr},
    {1252, Op::FindText, "abc", "", nullptr, 0, 0, nullptr},
    {1252, Op::FindText, "ab", "abc", nullptr, 0, -1, nullptr},
    // Left counts bytes and clamps.
    {1252, Op::Left, "D:\\launcher", nullptr, nullptr, 2, 0, "D:"},
    {1252, Op::Left, "D:\\launcher", nullptr, nullptr, 0, 0, ""},
    {1252, Op::Left, "\\\\host", nullptr, nullptr, -1, 0, ""},
    {1252, Op::Left, "D:", nullptr, nullptr, 2, 0, "D:"},
    {1252, Op::Left, "D:", nullptr, nullptr, 200, 0, "D:"},
    // Replace: left to right, no overlap, removal, nothing to find.
    {1252, Op::Replace, "D:\\Setup", "Setup", "Patch", 0, 1, "D:\\Patch"},
    {1252, Op::Replace, "SetupSetup", "Setup", "Patch", 0, 2, "PatchPatch"},
    {1252, Op::Replace, "aaa", "aa", "b", 0, 1, "ba"},
    {1252, Op::Replace, "aaaa", "aa", "a", 0, 2, "aa"},
    {1252, Op::Replace, "D:\\Patch", "Patch", nullptr, 0, 1, "D:\\"},
    {1252, Op::Replace, "\\Patch", "Patch", "", 0, 1, "\\"},
    {1252, Op::Replace, "D:\\Setup", "setup", "Patch", 0, 0, "D:\\Setup"},
    {1252, Op::Replace, "abc", "", "x", 0, 0, "abc"},
    // 932: a trail byte equal to '\' is no backslash.
    {932, Op::FindChar, "\x95\x5C\\x", "\\", nullptr, 0, 2, nullptr},
    {932, Op::FindChar, "\x95\x5C", "\\", nullptr, 0, -1, nullptr},
    {932, Op::FindChar, "D:\\\x95\x5C\\launcher", "\\", nullptr, 0, 2, nullptr},
    {932, Op::FindText, "\x95\x5CSetup", "\\Setup", nullptr, 0, -1, nullptr},
    {932, Op::FindText, "\x95\x5C\\Setup", "\\Setup", nullptr, 0, 2, nullptr},
    {932, Op::Left,
     "\x95\x5C"
     "A",
     nullptr, nullptr, 1, 0, "\x95"},
    {932, Op::Replace, "\x95\x5C\\Setup", "\\", "/", 0, 1, "\x95\x5C/Setup"},
    {932, Op::Replace, "\x95\x5C\x95\x5C", "\x5C\x95", "x", 0, 0, "\x95\x5C\x95\x5C"},
    // UTF-8: a continuation byte is no character of its own.
    {65001, Op::FindChar, "\xC3\xA9\\", "\\", nullptr, 0, 2, nullptr},
    {65001, Op::FindChar, "\xC3\xA9", "\xA9", nullptr, 0, -1, nullptr},
    {65001, Op::FindText, "\xC3\xA9", "\xA9", nullptr, 0, -1, nullptr},
    {65001, Op::Replace, "caf\xC3\xA9", "\xC3\xA9", "e", 0, 1, "cafe"},
    {65001, Op::Replace, "\xC3\xA9\xC3\xA9", "\xA9\xC3", "x", 0, 0, "\xC3\xA9\xC3\xA9"},
};

std::string Describe(const Case& c) {
    return "page " + std::to_string(c.page) + ", text \"" + c.text + "\", arg \"" + (c.arg1 ? c.arg1 : "") + "\"";
}

// Runs the rows of the code page this process has; the number run.
int RunCasesOfThisPage() {
    int run = 0;
    for (const Case& c : kCases) {
        if (c.page != GetACP()) continue;
        ++run;
        SCOPED_TRACE(Describe(c));
        CString s(c.text);
        switch (c.op) {
        case Op::FindChar: EXPECT_EQ(s.Find(c.arg1[0]), c.expectedNumber); break;
        case Op::FindText: EXPECT_EQ(s.Find(c.arg1), c.expectedNumber); break;
        case Op::Left: EXPECT_STREQ(s.Left(c.count), c.expectedText); break;
        case Op::Replace:
            EXPECT_EQ(s.Replace(c.arg1, c.arg2), c.expectedNumber);
            EXPECT_STREQ(s, c.expectedText);
            break;
        }
    }
    return run;
}

TEST(CStringCases, RowsOfThisProcessCodePage) { EXPECT_GT(RunCasesOfThisPage(), 0); }

// Starts this executable again with WINLAYER_ACP=page, running only the
// table; returns its exit status.
int RunChild(const char* page) {
    const test_support::ChildTest child = test_support::RunTestInChild(
        {"/proc/self/exe"}, "CStringCases.RowsOfThisProcessCodePage", {std::string("WINLAYER_ACP=") + page});
    return child.status.value_or(-1);
}

TEST(CStringCases, DoubleBytePage932) { EXPECT_EQ(RunChild("932"), 0); }

TEST(CStringCases, Utf8Page) { EXPECT_EQ(RunChild("65001"), 0); }

TEST(CStringFormat, FormatsLikePrintfAtAnyLength) {
    CString s;
    s.Format("Installation file or upgrade file not found at \"%s\"", "D:\\");
    EXPECT_STREQ(s, "Installation file or upgrade file not found at \"D:\\\"");
    s.Format("%d-%05.2f-%c-%x", -7, 2.25, 'q', 255u);
    EXPECT_STREQ(s, "-7-02.25-q-ff");

    const std::string longText(100000, 'x');
    s.Format("<%s>", longText.c_str());
    EXPECT_EQ(s.GetLength(), 100002);
    EXPECT_EQ(s[0], '<');
    EXPECT_EQ(s[100001], '>');
}

TEST(CStringFormat, ArgumentMayBeTheStringItself) {
    CString s("ab");
    s.Format("%s|%s", static_cast<LPCTSTR>(s), static_cast<LPCTSTR>(s));
    EXPECT_STREQ(s, "ab|ab");
}

TEST(CStringBasics, AssignAppendCompareAndBuffer) {
    char buffer[200] = "D:\\kits\\launcher";
    CString path = buffer;
    buffer[0] = 'E';  // the string holds its own copy
    CString base = path.Left(path.Find('\\'));
    base += "\\Setup";
    EXPECT_STREQ(base, "D:\\Setup");
    EXPECT_TRUE(base == "D:\\Setup");
    EXPECT_TRUE("D:\\Setup" == base);
    EXPECT_TRUE(base != CString("D:\\Patch"));
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_STREQ(CString("ab") + 'c' + "d" + CString("e"), "abcde");
    EXPECT_STREQ(path.Mid(3), "kits\\launcher");
    EXPECT_STREQ(path.Mid(3, 4), "kits");
    EXPECT_STREQ(path.Right(8), "launcher");
    EXPECT_STREQ(path.Mid(50), "");

    base = static_cast<LPCTSTR>(nullptr);
    EXPECT_TRUE(base.IsEmpty());
    base = 'x';
    EXPECT_STREQ(base, "x");
    // Assigning a part of the string to itself.
    CString self("abcdef");
    self = static_cast<LPCTSTR>(self) + 2;
    EXPECT_STREQ(self, "cdef");

    CString filled;
    std::strcpy(filled.GetBuffer(10), "0123456789");
    filled.ReleaseBuffer();
    EXPECT_EQ(filled.GetLength(), 10);
    filled.GetBuffer(0)[4] = '\0';
    filled.ReleaseBuffer();
    EXPECT_STREQ(filled, "0123");
    filled.GetBuffer(20);
    filled.ReleaseBuffer(2);
    EXPECT_STREQ(filled, "01");
}

}  // namespace
