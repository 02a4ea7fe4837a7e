// CString searches in multibyte text: Find, ReverseFind and Replace step
// from character to character in the ANSI code page, so that only whole
// characters match and a trail byte is never taken for a character.
#include <cstring>

#include "afx.h"

namespace {

// The byte length of the character at p (at least 1, also at a zero byte
// inside the text, where CharNextA does not move).
std::size_t CharLength(const char* p) {
    const char* next = CharNextA(p);
    return next > p ? static_cast<std::size_t>(next - p) : 1;
}

}  // namespace

int CString::Find(TCHAR ch) const {
    const char* begin = m_text.c_str();
    const char* end = begin + m_text.size();
    for (const char* p = begin; p < end; p += CharLength(p))
        if (*p == ch && CharLength(p) == 1) return static_cast<int>(p - begin);
    return -1;
}

int CString::ReverseFind(TCHAR ch) const {
    const char* begin = m_text.c_str();
    const char* end = begin + m_text.size();
    int found = -1;
    for (const char* p = begin; p < end; p += CharLength(p))
        if (*p == ch && CharLength(p) == 1) found = static_cast<int>(p - begin);
    return found;
}

int CString::Find(LPCTSTR pszSub) const {
    if (!pszSub) return -1;
    const std::size_t subLength = std::strlen(pszSub);
    const char* begin = m_text.c_str();
    const char* end = begin + m_text.size();
    for (const char* p = begin;; p += CharLength(p)) {
        if (static_cast<std::size_t>(end - p) < subLength) return -1;
        if (std::memcmp(p, pszSub, subLength) == 0) return static_cast<int>(p - begin);
        if (p == end) return -1;
    }
}

int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew) {
    if (!pszOld || !*pszOld) return 0;
    const std::size_t oldLength = std::strlen(pszOld);
    const std::string replacement = pszNew ? pszNew : "";
    const char* begin = m_text.c_str();
    const char* end = begin + m_text.size();
    std::string result;
    int count = 0;
    for (const char* p = begin; p < end;) {
        if (static_cast<std::size_t>(end - p) >= oldLength && std::memcmp(p, pszOld, oldLength) == 0) {
            result += replacement;
            p += oldLength;
            ++count;
        } else {
            const std::size_t n = CharLength(p);
            result.append(p, n);
            p += n;
        }
    }
    if (count > 0) m_text.swap(result);
    return count;
}
