// The conversions between the host's UTF-8 names and the ANSI code page.
#include "host_text.h"

#include "code_page.h"
#include "winbase.h"

namespace kernel {
namespace {

bool Ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string AnsiFromHost(std::string_view host) {
    const unsigned page = ansi_code_page();
    if (page == CP_UTF8 || Ascii(host)) return std::string(host);
    return encode(page, decode(CP_UTF8, host), "?", nullptr);
}

std::string HostFromAnsi(std::string_view ansi) {
    const unsigned page = ansi_code_page();
    if (page == CP_UTF8 || Ascii(ansi)) return std::string(ansi);
    return utf16_to_utf8(decode(page, ansi));
}

}  // namespace kernel
