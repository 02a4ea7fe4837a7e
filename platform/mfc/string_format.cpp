// CString::Format: printf formatting into a string of any length.
#include <cstdarg>
#include <cstdio>
#include <new>

#include "afx.h"

void CString::Format(LPCTSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, pszFormat, measure);
    va_end(measure);
    if (length < 0) {
        // A format that the C library cannot apply: the string is left as
        // it was, as for any failed formatting.
        va_end(args);
        return;
    }
    // Formatted into a fresh buffer: the arguments may point into m_text.
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(length));
    } catch (...) {
        va_end(args);
        throw;
    }
    std::vsnprintf(text.data(), text.size() + 1, pszFormat, args);
    va_end(args);
    m_text.swap(text);
}
