// The object model's base of the Win32 subset: interface identifiers,
// HRESULT codes and IUnknown, as far as the accessibility interfaces
// (oleacc.h) need them. Objects are reference counted: a pointer handed out
// carries one reference, which its receiver gives back with Release.
#ifndef UNKNWN_H
#define UNKNWN_H

#include "windef.h"

typedef LONG HRESULT;

#define S_OK                    (static_cast<HRESULT>(0))
#define S_FALSE                 (static_cast<HRESULT>(1))
#define E_NOTIMPL               (static_cast<HRESULT>(0x80004001u))
#define E_NOINTERFACE           (static_cast<HRESULT>(0x80004002u))
#define E_POINTER               (static_cast<HRESULT>(0x80004003u))
#define E_FAIL                  (static_cast<HRESULT>(0x80004005u))
#define E_OUTOFMEMORY           (static_cast<HRESULT>(0x8007000Eu))
#define E_INVALIDARG            (static_cast<HRESULT>(0x80070057u))
#define DISP_E_MEMBERNOTFOUND   (static_cast<HRESULT>(0x80020003u))
#define SUCCEEDED(hr)           (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr)              (static_cast<HRESULT>(hr) < 0)

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;
typedef GUID IID;
typedef const IID& REFIID;

inline bool IsEqualGUID(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
#define IsEqualIID IsEqualGUID

#define STDMETHODCALLTYPE

// {00000000-0000-0000-C000-000000000046}
extern const IID IID_IUnknown;

struct IUnknown {
    // The object's interface riid in *ppvObject (with a reference), or
    // E_NOINTERFACE and NULL.
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    // Gives back one reference; the object goes with its last one.
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

#endif
