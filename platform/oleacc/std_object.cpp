// The system's standard accessibility object of a window, made from what
// the window manager knows of it: dialogs (message boxes as alerts), static
// controls (text, or a picture), push buttons and, for any other window, a
// plain client area. Its children are the window's child windows, each
// described by its own object (AccessibleObjectFromWindow).
#include <oleacc.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_state.h"

namespace {

// The order is the index into kRoles in get_accRole: a new kind goes into both at the same place.
enum class Kind { Dialog, Alert, Text, Picture, PushButton, Client };

std::string ClassOf(HWND hwnd) {
    // Class names longer than 63 characters come back cut short; the names compared below are
    // shorter.
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

Kind KindOf(HWND hwnd) {
    const std::string cls = ClassOf(hwnd);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    // The system dialog class; message boxes are told apart by the alert flag of their dialog
    // state.
    if (cls == "#32770") {
        const user::DialogState* state = user::FindDialogState(hwnd);
        return state && state->alert ? Kind::Alert : Kind::Dialog;
    }
    if (strcasecmp(cls.c_str(), "Static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        // Other static types, frames and rectangles among them, count as text.
        return type == SS_BITMAP || type == SS_ICON ? Kind::Picture : Kind::Text;
    }
    if (strcasecmp(cls.c_str(), "Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        // Check boxes, radio buttons and group boxes fall through to a plain client area.
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return Kind::PushButton;
    }
    return Kind::Client;
}

// Controls show "&" before their mnemonic and "&&" for an ampersand.
bool HasPrefixes(HWND hwnd, Kind kind) {
    if (kind == Kind::PushButton) return true;
    return kind == Kind::Text && !(GetWindowLongA(hwnd, GWL_STYLE) & SS_NOPREFIX);
}

std::string WindowText(HWND hwnd) {
    // Room for the text and its terminator; resize keeps what was copied, e.g. "OK" gives a buffer
    // of 3 and a string of 2, and a window without text gives an empty string.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text without its prefix marks, and the mnemonic character (0 for none).
std::string WithoutPrefixes(const std::string& text, char* mnemonic) {
    std::string out;
    *mnemonic = 0;
    // "&Save && Exit" gives "Save & Exit" with mnemonic 'S'; only the first single mark sets the
    // mnemonic, and a lone "&" at the end stays as text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && !*mnemonic) *mnemonic = text[i];
        }
        out += text[i];
    }
    return out;
}

BSTR AnsiToBstr(const std::string& text) {
    // The first call sizes, the second converts; empty text gives n = 0 and an empty BSTR.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (out && n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, n);
    return out;
}

std::vector<HWND> ChildWindows(HWND hwnd) {
    std::vector<HWND> children;
    // Direct children only, in z-order; child id k is the k-th of this list, taken afresh each
    // call, so ids shift when children come or go.
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    return children;
}

class StdAccessible final : public IAccessible, public IOleWindow {
public:
    // Holds only the handle; each answer asks the window manager anew, so it follows changes of
    // text, style and focus.
    explicit StdAccessible(HWND hwnd) : hwnd_(hwnd) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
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
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo) return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override {
        if (!phwnd) return E_POINTER;
        *phwnd = hwnd_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* pcount) override {
        if (!pcount) return E_POINTER;
        *pcount = static_cast<long>(ChildWindows(hwnd_).size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdisp) override {
        if (!ppdisp) return E_POINTER;
        *ppdisp = nullptr;
        const std::vector<HWND> children = ChildWindows(hwnd_);
        // Child ids run from 1; CHILDID_SELF (0) and ids past the last child are refused.
        if (varChild.vt != VT_I4 || varChild.lVal < 1 || static_cast<std::size_t>(varChild.lVal) > children.size())
            return E_INVALIDARG;
        IAccessible* child = nullptr;
        // Each child is asked with WM_GETOBJECT first, so a child with its own object hands that
        // out; others get a new standard object.
        const HRESULT hr = AccessibleObjectFromWindow(children[static_cast<std::size_t>(varChild.lVal) - 1],
                                                      static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                      reinterpret_cast<void**>(&child));
        if (FAILED(hr)) return hr;
        *ppdisp = child;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override {
        if (!pszName) return E_POINTER;
        *pszName = nullptr;
        if (!IsSelf(varChild)) return E_INVALIDARG;
        const Kind kind = KindOf(hwnd_);
        char mnemonic;
        std::string text = WindowText(hwnd_);
        // Only the stripped text is needed for the name; the mnemonic is left unused.
        if (HasPrefixes(hwnd_, kind)) text = WithoutPrefixes(text, &mnemonic);
        *pszName = AnsiToBstr(text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override {
        if (!pszDescription) return E_POINTER;
        *pszDescription = nullptr;
        // S_FALSE: there is no description.
        return IsSelf(varChild) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override {
        if (!pvarRole) return E_POINTER;
        VariantInit(pvarRole);
        if (!IsSelf(varChild)) return E_INVALIDARG;
        static constexpr LONG kRoles[] = {ROLE_SYSTEM_DIALOG,  ROLE_SYSTEM_ALERT,      ROLE_SYSTEM_STATICTEXT,
                                          ROLE_SYSTEM_GRAPHIC, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CLIENT};
        pvarRole->vt = VT_I4;
        // E.g. a default push button is Kind::PushButton, index 4, ROLE_SYSTEM_PUSHBUTTON.
        pvarRole->lVal = kRoles[static_cast<int>(KindOf(hwnd_))];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override {
        if (!pvarState) return E_POINTER;
        VariantInit(pvarState);
        if (!IsSelf(varChild)) return E_INVALIDARG;
        // STATE_SYSTEM_NORMAL is zero; each test below adds one flag.
        LONG state = STATE_SYSTEM_NORMAL;
        if (!IsWindowVisible(hwnd_)) state |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(hwnd_)) state |= STATE_SYSTEM_UNAVAILABLE;
        if (GetFocus() == hwnd_) state |= STATE_SYSTEM_FOCUSED;
        if (KindOf(hwnd_) == Kind::PushButton) {
            // Only push buttons claim to be focusable.
            state |= STATE_SYSTEM_FOCUSABLE;
            if ((GetWindowLongA(hwnd_, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) state |= STATE_SYSTEM_DEFAULT;
        }
        pvarState->vt = VT_I4;
        pvarState->lVal = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* psz) override {
        if (!psz) return E_POINTER;
        *psz = nullptr;
        if (!IsSelf(varChild)) return E_INVALIDARG;
        const Kind kind = KindOf(hwnd_);
        char mnemonic = 0;
        // "&Open" gives "Alt+O"; windows whose text takes no prefix marks have no shortcut.
        if (HasPrefixes(hwnd_, kind)) WithoutPrefixes(WindowText(hwnd_), &mnemonic);
        if (!mnemonic) return S_FALSE;
        *psz = AnsiToBstr(std::string("Alt+") + mnemonic);
        return S_OK;
    }
    // The window itself, or the child window (its object) that holds the focus.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override {
        if (!pvarChild) return E_POINTER;
        VariantInit(pvarChild);
        if (!IsWindow(hwnd_)) return E_FAIL;
        HWND focus = GetFocus();
        if (focus == hwnd_) {
            pvarChild->vt = VT_I4;
            pvarChild->lVal = CHILDID_SELF;
            return S_OK;
        }
        while (focus && GetParent(focus) != hwnd_) focus = GetParent(focus);
        // S_FALSE when the focus is outside this window or in a top-level window it owns.
        if (!focus || GetAncestor(focus, GA_ROOT) == focus) return S_FALSE;
        IAccessible* child = nullptr;
        if (FAILED(AccessibleObjectFromWindow(focus, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                              reinterpret_cast<void**>(&child))))
            return S_FALSE;
        pvarChild->vt = VT_DISPATCH;
        pvarChild->pdispVal = child;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* psz) override {
        if (!psz) return E_POINTER;
        *psz = nullptr;
        if (!IsSelf(varChild)) return E_INVALIDARG;
        if (KindOf(hwnd_) != Kind::PushButton) return S_FALSE;
        *psz = AnsiToBstr("Press");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                          VARIANT varChild) override {
        if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_POINTER;
        if (!IsSelf(varChild)) return E_INVALIDARG;
        RECT r{};
        // Screen coordinates of the whole window, frame included.
        if (!GetWindowRect(hwnd_, &r)) return E_FAIL;
        *pxLeft = r.left;
        *pyTop = r.top;
        *pcxWidth = r.right - r.left;
        *pcyHeight = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override {
        if (!IsSelf(varChild)) return E_INVALIDARG;
        // Only push buttons have an action; others answer DISP_E_MEMBERNOTFOUND, and a disabled
        // button E_FAIL.
        if (KindOf(hwnd_) != Kind::PushButton) return DISP_E_MEMBERNOTFOUND;
        if (!IsWindowEnabled(hwnd_)) return E_FAIL;
        // Posted, as a client in another process would have it: the click
        // (and whatever modal loop it opens) runs from the window's own
        // message loop, not inside the client's call.
        PostMessageA(hwnd_, BM_CLICK, 0, 0);
        return S_OK;
    }

private:
    ~StdAccessible() = default;
    // Only the object itself is answered here; children answer through their own objects from
    // get_accChild, and a destroyed window makes every such call E_INVALIDARG.
    bool IsSelf(const VARIANT& v) const { return v.vt == VT_I4 && v.lVal == CHILDID_SELF && IsWindow(hwnd_); }

    HWND hwnd_;
    ULONG refs_ = 1;
};

}  // namespace

HRESULT WINAPI CreateStdAccessibleObject(HWND hwnd, LONG idObject, REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    // Only the client object is made, and only for a live window.
    if (!IsWindow(hwnd) || idObject != OBJID_CLIENT) return E_INVALIDARG;
    auto* object = new StdAccessible(hwnd);
    // The object starts with one reference; QueryInterface adds the caller's and Release drops the
    // first, so on success the caller holds the only one and on failure the object is deleted.
    const HRESULT hr = object->QueryInterface(riid, ppvObject);
    object->Release();
    return hr;
}
