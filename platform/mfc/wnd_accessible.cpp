// CWnd's accessibility: the object WM_GETOBJECT hands out, which calls the
// CWnd's virtual members, and their defaults, which ask the window's
// standard object.
#include "wnd_accessible.h"

namespace mfc {
namespace {

// Stands between clients and a CWnd: each accessibility call goes to the CWnd's virtual member of
// the same name, so a derived window can answer for itself, and after Disconnect every such call
// gets E_FAIL.
class WndAccessible final : public IAccessible, public IOleWindow {
public:
    // owner_ is not owned; the CWnd keeps this object alive through the one reference it starts
    // with.
    explicit WndAccessible(CWnd* owner) : owner_(owner) {}
    void Disconnect() { owner_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        // IUnknown and IDispatch get the IAccessible base and IOleWindow its own base; the
        // static_casts give the two different pointers one object has, both counted in refs_.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible))
            *ppv = static_cast<IAccessible*>(this);
        else if (IsEqualIID(riid, IID_IOleWindow)) *ppv = static_cast<IOleWindow*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // Deletes itself when the last reference goes; the destructor is private, so Release is the
    // only way the object ends.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    // No type information is offered to IDispatch callers.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo) return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override {
        if (!phwnd) return E_POINTER;
        *phwnd = owner_ ? owner_->GetSafeHwnd() : nullptr;
        // A disconnected object, or a CWnd without a window, gives a null handle and E_FAIL, which
        // WindowFromAccessibleObject passes on.
        return *phwnd ? S_OK : E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* p) override {
        // The pattern for every forwarder below: the owner's answer while connected, E_FAIL after
        // Disconnect.
        return owner_ ? owner_->get_accChildCount(p) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT v, IDispatch** p) override {
        return owner_ ? owner_->get_accChild(v, p) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT v, BSTR* p) override {
        return owner_ ? owner_->get_accName(v, p) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT v, BSTR* p) override {
        return owner_ ? owner_->get_accDescription(v, p) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT v, VARIANT* p) override {
        return owner_ ? owner_->get_accRole(v, p) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT v, VARIANT* p) override {
        return owner_ ? owner_->get_accState(v, p) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT v, BSTR* p) override {
        return owner_ ? owner_->get_accKeyboardShortcut(v, p) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* p) override { return owner_ ? owner_->get_accFocus(p) : E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT v, BSTR* p) override {
        return owner_ ? owner_->get_accDefaultAction(v, p) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* cx, long* cy, VARIANT v) override {
        return owner_ ? owner_->accLocation(x, y, cx, cy, v) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT v) override {
        return owner_ ? owner_->accDoDefaultAction(v) : E_FAIL;
    }

private:
    ~WndAccessible() = default;
    CWnd* owner_;
    // Starts at 1: the reference NewWndAccessible hands to the CWnd, which DisconnectWndAccessible
    // drops.
    ULONG refs_ = 1;
};

}  // namespace

IAccessible* NewWndAccessible(CWnd* owner) { return new WndAccessible(owner); }

void DisconnectWndAccessible(IAccessible* object) {
    if (!object) return;
    // Pass only objects made by NewWndAccessible; the cast assumes it.
    static_cast<WndAccessible*>(object)->Disconnect();
    // Clients still holding references keep the object alive, now detached; the last Release
    // deletes it.
    object->Release();
}

}  // namespace mfc

void CWnd::EnableActiveAccessibility() {
    // Made once; from then on OnWndMsg answers WM_GETOBJECT for the client area with it.
    if (!m_pAccessible) m_pAccessible = mfc::NewWndAccessible(this);
}

HRESULT CWnd::EnsureStdObj() {
    if (m_pStdObject) return S_OK;
    // Made once and kept until the CWnd is deleted; without a window CreateStdAccessibleObject
    // returns E_INVALIDARG and nothing is cached, so a later call tries again.
    return CreateStdAccessibleObject(m_hWnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&m_pStdObject));
}

HRESULT CWnd::get_accChildCount(long* pcountChildren) {
    const HRESULT hr = EnsureStdObj();
    // Each default below keeps this order: the standard object first, then its answer; a failure
    // to make it is returned as it came.
    return FAILED(hr) ? hr : m_pStdObject->get_accChildCount(pcountChildren);
}

// Child ids count from 1 over the child windows, and each child comes with its own object, so a
// child CWnd that overrides these members answers for itself.
HRESULT CWnd::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->get_accChild(varChild, ppdispChild);
}

HRESULT CWnd::get_accName(VARIANT varChild, BSTR* pszName) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->get_accName(varChild, pszName);
}

HRESULT CWnd::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->get_accDescription(varChild, pszDescription);
}

HRESULT CWnd::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->get_accRole(varChild, pvarRole);
}

HRESULT CWnd::get_accState(VARIANT varChild, VARIANT* pvarState) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->get_accState(varChild, pvarState);
}

HRESULT CWnd::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->get_accKeyboardShortcut(varChild, pszKeyboardShortcut);
}

HRESULT CWnd::get_accFocus(VARIANT* pvarChild) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->get_accFocus(pvarChild);
}

HRESULT CWnd::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->get_accDefaultAction(varChild, pszDefaultAction);
}

HRESULT CWnd::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
}

HRESULT CWnd::accDoDefaultAction(VARIANT varChild) {
    const HRESULT hr = EnsureStdObj();
    return FAILED(hr) ? hr : m_pStdObject->accDoDefaultAction(varChild);
}
