// CString::AllocSysString: the text as a UTF-16 BSTR.
#include "afx.h"

BSTR CString::AllocSysString() const {
    // The first call only measures the UTF-16 length; SysAllocStringLen then makes room for that
    // many units, and the second call fills it; empty text gives an empty BSTR.
    const int n = MultiByteToWideChar(CP_ACP, 0, m_text.data(), static_cast<int>(m_text.size()), nullptr, 0);
    BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (out && n > 0) MultiByteToWideChar(CP_ACP, 0, m_text.data(), static_cast<int>(m_text.size()), out, n);
    return out;
}
