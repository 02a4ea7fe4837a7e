// Fuzzes CString's multibyte operations in the ANSI code page the process
// runs with (WINLAYER_ACP: scripts/fuzz.sh runs this harness once under
// each supported page): searches, Replace, the cuts, comparisons, Format
// and the buffer, on text and patterns from the input. What is found must
// start on a whole character, the cuts must have their documented
// lengths, and a Replace that finds nothing must change nothing. The text
// is also converted to UTF-16 and back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "afx.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "CString: %s\n", what);
        __builtin_trap();
    }
}

// Whether `pos` is where a character starts in `text`, stepping from its
// start as the code page does.
bool OnBoundary(const CString& text, int pos) {
    const char* begin = text;
    const char* p = begin;
    while (p - begin < pos && *p) {
        const char* next = CharNextA(p);
        p = next > p ? next : p + 1;
    }
    return p - begin == pos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The C strings the calls see: up to the first zero byte.
    const std::string pattern = input.ConsumeRandomLengthString(16).c_str();
    const std::string replacement = input.ConsumeRandomLengthString(16).c_str();
    const char ch = input.ConsumeIntegral<char>();
    const int a = input.ConsumeIntegralInRange<int>(-4, 300);
    const int b = input.ConsumeIntegralInRange<int>(-4, 300);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const CString s(text.c_str());
    const int length = s.GetLength();

    const int found = s.Find(ch);
    Check(found == -1 || (s[found] == ch && OnBoundary(s, found)), "Find(ch) off a character");
    const int last = s.ReverseFind(ch);
    Check((last == -1) == (found == -1) && last >= found, "ReverseFind against Find");
    const int sub = s.Find(pattern.c_str());
    Check(sub == -1 ||
              (std::strncmp(static_cast<LPCTSTR>(s) + sub, pattern.c_str(), pattern.size()) == 0 && OnBoundary(s, sub)),
          "Find(sub) off a character");

    Check(s.Left(a).GetLength() == std::max(0, std::min(a, length)), "Left");
    Check(s.Right(a).GetLength() == std::max(0, std::min(a, length)), "Right");
    (void)s.Mid(a);
    (void)s.Mid(a, b);

    CString replaced = s;
    const int count = replaced.Replace(pattern.c_str(), replacement.c_str());
    Check(count >= 0, "Replace count");
    if (count == 0) Check(replaced == s, "Replace changed text it did not find");
    (void)s.Compare(replaced);
    (void)s.CompareNoCase(pattern.c_str());

    CString copy = s;
    copy += replacement.c_str();
    copy += ch;
    LPTSTR buffer = copy.GetBuffer(a < 0 ? 0 : a);
    if (copy.GetLength() > 0) buffer[0] = 'x';
    copy.ReleaseBuffer();
    CString formatted;
    formatted.Format("%s|%d|%s", static_cast<LPCTSTR>(s), a, pattern.c_str());

    const int wide = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (wide > 0) {
        std::vector<WCHAR> w(static_cast<std::size_t>(wide));
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, w.data(), wide);
        const int back = WideCharToMultiByte(CP_ACP, 0, w.data(), -1, nullptr, 0, nullptr, nullptr);
        if (back > 0) {
            std::vector<char> narrow(static_cast<std::size_t>(back));
            WideCharToMultiByte(CP_ACP, 0, w.data(), -1, narrow.data(), back, nullptr, nullptr);
        }
    }
    return 0;
}
