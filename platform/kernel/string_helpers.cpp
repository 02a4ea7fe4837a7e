// The string helpers of the kernel: lstrlenA, lstrcpynA, lstrcmpiA, and
// MulDiv. Null pointers are treated as empty strings, as Win32 does.
#include <cstdint>
#include <cstdlib>

#include "code_page.h"
#include "winbase.h"

namespace {

// Letter case folded to upper case for the ANSI code page: ASCII letters,
// and on 1252 the accented Latin-1 letters as well.
unsigned fold(unsigned code_page, unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 0x20u;
    if (code_page == 1252 && c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20u;
    return c;
}

}  // namespace

extern "C" {

int WINAPI lstrlenA(LPCSTR lpString) {
    return lpString ? static_cast<int>(std::char_traits<char>::length(lpString)) : 0;
}

LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
    if (!lpString1 || iMaxLength <= 0) return lpString1;
    int i = 0;
    if (lpString2)
        for (; i < iMaxLength - 1 && lpString2[i] != '\0'; ++i) lpString1[i] = lpString2[i];
    lpString1[i] = '\0';
    return lpString1;
}

// Compares without regard to letter case, character by character; a double-
// byte character compares by its two bytes. Returns -1, 0 or 1.
int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
    const char* a = lpString1 ? lpString1 : "";
    const char* b = lpString2 ? lpString2 : "";
    const unsigned page = kernel::ansi_code_page();
    for (;; ++a, ++b) {
        const unsigned ca = fold(page, static_cast<unsigned char>(*a));
        const unsigned cb = fold(page, static_cast<unsigned char>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
        if (kernel::is_lead_byte(page, static_cast<unsigned char>(*a)) && a[1] != '\0') {
            // The trail byte is compared as it is: it is no letter.
            ++a, ++b;
            if (*a != *b) return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
        }
    }
}

// nNumber * nNumerator / nDenominator with a 64-bit intermediate, rounded to
// the nearest integer with halves away from zero; -1 when the denominator
// is 0 or the result does not fit in an int.
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(nNumber) * nNumerator;
    const std::int64_t divisor = nDenominator;
    const std::int64_t magnitude = (std::llabs(product) + std::llabs(divisor) / 2) / std::llabs(divisor);
    const std::int64_t result = (product < 0) != (divisor < 0) ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

}  // extern "C"
