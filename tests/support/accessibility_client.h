// What the accessibility tests ask objects with: a child id as the
// interfaces take it, a BSTR answer as text (ASCII; the BSTR is freed) and
// a window's client object (with a reference, or NULL).
#ifndef TESTS_SUPPORT_ACCESSIBILITY_CLIENT_H
#define TESTS_SUPPORT_ACCESSIBILITY_CLIENT_H

#include <oleacc.h>

#include <string>

inline VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

inline std::string Narrow(BSTR text) {
    std::string out;
    for (UINT i = 0; i < SysStringLen(text); ++i) out += static_cast<char>(text[i]);
    SysFreeString(text);
    return out;
}

inline IAccessible* ObjectOf(HWND hwnd) {
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&acc))))
        return nullptr;
    return acc;
}

#endif
