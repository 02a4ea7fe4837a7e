// The layer's code pages, for the kernel's own use: the ANSI code page in
// force, the width of a character in a multibyte string, and conversions
// between UTF-16 and the supported code pages (1252, 437 as the OEM page
// beside it, UTF-8, and the double-byte pages 932, 936, 949 and 950).
#ifndef KERNEL_CODE_PAGE_H
#define KERNEL_CODE_PAGE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kernel {

// The ANSI code page: 1252, or what WINLAYER_ACP names (932, 936, 949,
// 950 or 65001), read once on first use.
unsigned ansi_code_page();

// CP_ACP and CP_OEMCP resolved to a real page; nullopt for a page the
// layer does not support.
std::optional<unsigned> resolve_code_page(unsigned code_page);

// Whether `byte` opens a double-byte character in `code_page` (a resolved
// page). UTF-8 has no lead bytes in this sense.
bool is_lead_byte(unsigned code_page, unsigned char byte);

// The number of bytes (at least 1) of the character that starts at `p` in
// `code_page`: a lead byte and its trail byte, a whole UTF-8 sequence, or
// one byte. Never steps over a terminating zero.
std::size_t char_length(unsigned code_page, const char* p);

// Conversions. Bytes that are not valid in the code page become U+FFFD
// (UTF-8) or the page's own replacement; characters that the page cannot
// hold become `default_char`, and `used_default` is set when that happens.
std::u16string decode(unsigned code_page, std::string_view bytes);
std::string encode(unsigned code_page, std::u16string_view text, std::string_view default_char, bool* used_default);

std::string utf16_to_utf8(std::u16string_view text);

}  // namespace kernel

#endif
