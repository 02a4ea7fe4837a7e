// The ANSI code page setting, lead bytes and character stepping, and their
// Win32 surface: GetACP, IsDBCSLeadByte(Ex), CharNextA, CharPrevA.
#include "code_page.h"

#include <cstdlib>
#include <cstring>

#include "winbase.h"

namespace kernel {

unsigned ansi_code_page() {
    // The lambda runs once, on the first call, and a later change to WINLAYER_ACP is not seen. The
    // setting must match a page's decimal digits exactly, so "0932" or "932 " falls back to 1252.
    static const unsigned page = [] {
        const char* setting = std::getenv("WINLAYER_ACP");
        if (!setting) return 1252u;
        for (unsigned candidate : {932u, 936u, 949u, 950u, 65001u})
            if (std::strcmp(setting, std::to_string(candidate).c_str()) == 0) return candidate;
        return 1252u;
    }();
    return page;
}

std::optional<unsigned> resolve_code_page(unsigned code_page) {
    if (code_page == CP_ACP) return ansi_code_page();
    if (code_page == CP_OEMCP) {
        // The OEM page beside 1252 is 437; the East Asian pages and UTF-8
        // serve as their own OEM page.
        const unsigned acp = ansi_code_page();
        return acp == 1252 ? 437u : acp;
    }
    // A page passed by number must be one that decode and encode can take. Any other page yields
    // nullopt, which the Win32 entries turn into ERROR_INVALID_PARAMETER.
    for (unsigned supported : {437u, 1252u, 932u, 936u, 949u, 950u, unsigned{CP_UTF8}})
        if (code_page == supported) return code_page;
    return std::nullopt;
}

bool is_lead_byte(unsigned code_page, unsigned char byte) {
    switch (code_page) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
    }
}

std::size_t char_length(unsigned code_page, const char* p) {
    const auto lead = static_cast<unsigned char>(*p);
    if (code_page == CP_UTF8) {
        // Only the lead byte decides the expected length. A byte outside these ranges, such as a
        // continuation byte or an invalid lead, counts as one byte.
        const std::size_t expected = lead >= 0xC2 && lead <= 0xDF   ? 2
                                     : lead >= 0xE0 && lead <= 0xEF ? 3
                                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                    : 1;
        std::size_t n = 1;
        while (n < expected && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
        return n;
    }
    // The check on p[1] keeps a lead byte just before the terminator from swallowing the
    // terminator.
    if (is_lead_byte(code_page, lead) && p[1] != '\0') return 2;
    return 1;
}

}  // namespace kernel

extern "C" {

UINT WINAPI GetACP(void) { return kernel::ansi_code_page(); }

BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
    const auto page = kernel::resolve_code_page(CodePage);
    if (!page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return kernel::is_lead_byte(*page, TestChar) ? TRUE : FALSE;
}

BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) {
    return kernel::is_lead_byte(kernel::ansi_code_page(), TestChar) ? TRUE : FALSE;
}

LPSTR WINAPI CharNextA(LPCSTR lpsz) {
    if (*lpsz == '\0') return const_cast<LPSTR>(lpsz);
    return const_cast<LPSTR>(lpsz + kernel::char_length(kernel::ansi_code_page(), lpsz));
}

LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) {
    // At or before the start there is no earlier character, so the start itself is returned.
    if (lpszCurrent <= lpszStart) return const_cast<LPSTR>(lpszStart);
    // A trail byte can have any value, so the boundaries are found by
    // stepping forward from the start.
    const unsigned page = kernel::ansi_code_page();
    const char* p = lpszStart;
    for (;;) {
        const char* next = p + kernel::char_length(page, p);
        // If lpszCurrent points at a trail byte, the result is the lead byte that owns it. For
        // example, in 932 take "A" 82 A0 with current at offset 2: next goes to 1, then to 3,
        // which is at least 2, so offset 1 is returned.
        if (next >= lpszCurrent) return const_cast<LPSTR>(p);
        p = next;
    }
}

}  // extern "C"
