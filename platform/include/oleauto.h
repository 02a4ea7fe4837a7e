// Automation types of the Win32 subset, as far as the accessibility
// interfaces (oleacc.h) pass them: BSTR strings, VARIANT values and the
// IDispatch base of automation objects.
//
// A BSTR is a UTF-16 string with its length stored in front of it; NULL is
// the empty string. Whoever receives one from a call frees it with
// SysFreeString.
#ifndef OLEAUTO_H
#define OLEAUTO_H

#include "unknwn.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;

// A new BSTR holding the zero-ended psz (NULL for NULL); NULL without memory.
BSTR WINAPI SysAllocString(const OLECHAR* psz);
// A new BSTR of the first ui characters of strIn (zeros where strIn is NULL).
BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
void WINAPI SysFreeString(BSTR bstrString);
// The length in characters; 0 for NULL.
UINT WINAPI SysStringLen(BSTR pbstr);

typedef unsigned short VARTYPE;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
};

struct IDispatch;

typedef struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        BSTR bstrVal;
        IDispatch* pdispVal;
    };
} VARIANT;

// VT_EMPTY.
void WINAPI VariantInit(VARIANT* pvarg);
// Frees what the value holds (a BSTR, a reference) and makes it VT_EMPTY.
HRESULT WINAPI VariantClear(VARIANT* pvarg);

// {00020400-0000-0000-C000-000000000046}
extern const IID IID_IDispatch;

// The automation base. Late binding (type information, names, Invoke) is
// not part of this subset: the accessibility clients call the interfaces
// derived from it directly.
struct IDispatch : IUnknown {
    // The number of type-information interfaces: 0 here.
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;

protected:
    ~IDispatch() = default;
};

#endif
