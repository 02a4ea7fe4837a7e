// VARIANT values and the base interface identifiers.
#include <oleauto.h>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

void WINAPI VariantInit(VARIANT* pvarg) {
    *pvarg = VARIANT{};
    pvarg->vt = VT_EMPTY;
}

HRESULT WINAPI VariantClear(VARIANT* pvarg) {
    if (!pvarg) return E_INVALIDARG;
    // Frees what the value owns, the BSTR or one reference on the dispatch pointer; the reset that
    // follows makes a second clear do nothing.
    if (pvarg->vt == VT_BSTR) SysFreeString(pvarg->bstrVal);
    if (pvarg->vt == VT_DISPATCH && pvarg->pdispVal) pvarg->pdispVal->Release();
    VariantInit(pvarg);
    return S_OK;
}
