// Handing accessibility objects from a window to a client: the WM_GETOBJECT
// answer (one process, so the answer carries the object itself, with a
// reference that the client's ObjectFromLresult takes over), the window's
// object or the standard one, and the window an object belongs to.
#include <oleacc.h>

const IID IID_IAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

LRESULT WINAPI LresultFromObject(REFIID riid, WPARAM, LPUNKNOWN punk) {
    if (!punk) return E_INVALIDARG;
    if (!IsEqualIID(riid, IID_IAccessible)) return E_NOINTERFACE;
    void* object = nullptr;
    const HRESULT hr = punk->QueryInterface(riid, &object);
    if (FAILED(hr)) return hr;
    return reinterpret_cast<LRESULT>(object);
}

HRESULT WINAPI ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (lResult <= 0) return E_INVALIDARG;
    auto* object = reinterpret_cast<IAccessible*>(lResult);
    const HRESULT hr = object->QueryInterface(riid, ppvObject);
    object->Release();  // the reference the answer carried
    return hr;
}

HRESULT WINAPI AccessibleObjectFromWindow(HWND hwnd, DWORD dwId, REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (!IsWindow(hwnd)) return E_INVALIDARG;
    const LRESULT answer = SendMessageA(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<LONG>(dwId)));
    if (answer > 0) return ObjectFromLresult(answer, riid, 0, ppvObject);
    return CreateStdAccessibleObject(hwnd, static_cast<LONG>(dwId), riid, ppvObject);
}

HRESULT WINAPI WindowFromAccessibleObject(IAccessible* pacc, HWND* phwnd) {
    if (!phwnd) return E_POINTER;
    *phwnd = nullptr;
    if (!pacc) return E_INVALIDARG;
    IOleWindow* window = nullptr;
    if (FAILED(pacc->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window))) || !window) return E_INVALIDARG;
    const HRESULT hr = window->GetWindow(phwnd);
    window->Release();
    return hr;
}
