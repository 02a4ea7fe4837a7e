// The commands' messages in the user's language, with their U.S. English
// texts as the fallback.
#include "command_texts.h"

#include <cstring>
#include <string>

namespace {

// The conversions of a printf format, in order ("%s%d" for "at %s: %d%%");
// "%%" is text, not a conversion.
std::string Placeholders(LPCTSTR pszFormat) {
    std::string conversions;
    for (const char* p = pszFormat; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        const char* end = p + 1;
        while (*end && !std::strchr("diouxXcspneEfgGaA", *end)) ++end;
        conversions.append(p, end + (*end ? 1 : 0));
        if (!*end) break;
        p = end;
    }
    return conversions;
}

}  // namespace

CString CommandText(UINT nID, LPCTSTR pszDefault) {
    CString strText;
    if (!strText.LoadString(nID) || Placeholders(strText) != Placeholders(pszDefault)) { return pszDefault; }
    return strText;
}
