// BSTR strings: one allocation of the length in bytes (32 bits), the UTF-16
// characters and a closing zero; the handle points at the characters.
#include <oleauto.h>

#include <cstdlib>
#include <cstring>

BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    const std::size_t bytes = static_cast<std::size_t>(ui) * sizeof(OLECHAR);
    // Byte counts above 0x7FFFFFF0 are refused with nullptr, so the count always fits the 32-bit
    // length field.
    if (bytes > 0x7FFFFFF0u) return nullptr;
    // One block holds the length prefix, the characters and the terminator; for ui 5 that is 4 +
    // 10 + 2 = 16 bytes.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    const DWORD length = static_cast<DWORD>(bytes);
    std::memcpy(block, &length, sizeof length);
    auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(DWORD));
    // A null source gives ui zeroed characters instead of a copy.
    if (strIn) std::memcpy(chars, strIn, bytes);
    else std::memset(chars, 0, bytes);
    // The terminator lies past the counted bytes, so the string also reads as zero-terminated.
    chars[ui] = 0;
    return chars;
}

BSTR WINAPI SysAllocString(const OLECHAR* psz) {
    if (!psz) return nullptr;
    UINT n = 0;
    while (psz[n]) ++n;
    return SysAllocStringLen(psz, n);
}

void WINAPI SysFreeString(BSTR bstrString) {
    // Steps back over the length prefix to the address malloc returned.
    if (bstrString) std::free(reinterpret_cast<unsigned char*>(bstrString) - sizeof(DWORD));
}

UINT WINAPI SysStringLen(BSTR pbstr) {
    if (!pbstr) return 0;
    DWORD length;
    std::memcpy(&length, reinterpret_cast<unsigned char*>(pbstr) - sizeof(DWORD), sizeof length);
    // The prefix counts bytes, so 10 bytes give 5 characters.
    return length / sizeof(OLECHAR);
}
