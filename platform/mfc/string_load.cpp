// CString::LoadString: a string-table entry of the current resource handle.
#include "afxwin.h"

BOOL CString::LoadString(UINT nID) {
    // LoadStringA copies at most size - 1 characters; a result that fills
    // the buffer may have been cut, so the buffer grows until it does not.
    std::string buffer(256, '\0');
    for (;;) {
        const int length = ::LoadStringA(AfxGetResourceHandle(), nID, buffer.data(), static_cast<int>(buffer.size()));
        if (length < static_cast<int>(buffer.size()) - 1) {
            buffer.resize(static_cast<std::size_t>(length > 0 ? length : 0));
            break;
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
    m_text.swap(buffer);
    return !m_text.empty();
}
