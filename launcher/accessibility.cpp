// The launcher dialog as an accessibility client sees it: its three painted
// buttons, described from the hotspot table and the string table (in the
// user's language), as push buttons whose default action is their command.
// Enter runs Install, so Install is the default button; the button whose
// placeholder has the keyboard focus is focused, a lit button hot-tracked.
#include "launcher_dlg.h"
#include "resource.h"

namespace {

bool IsChildId(const VARIANT& v, long nCount) { return v.vt == VT_I4 && v.lVal >= 1 && v.lVal <= nCount; }

// A string of the string table as a BSTR, read as UTF-16 so that no
// character of a translation is lost to the ANSI code page; S_FALSE and
// NULL where the table has none.
HRESULT StringAsBstr(UINT nId, BSTR* pbstr) {
    WCHAR szText[256];
    const int nLength = LoadStringW(AfxGetResourceHandle(), nId, szText, 256);
    *pbstr = nLength > 0 ? SysAllocStringLen(szText, static_cast<UINT>(nLength)) : NULL;
    return *pbstr != NULL ? S_OK : S_FALSE;
}

}  // namespace

// A hotspot's place in reading order: after those above it, and after
// those as high as it that come earlier in the table. Counted, not sorted:
// the swap of a lit picture asks this, and allocates nothing.
LONG CLauncherDlg::ChildOfHotspot(const Hotspot* pSpot) const {
    LONG nChild = 1;
    const LONG nTop = (this->*pSpot->prc).top;
    for (const Hotspot& other : s_hotspots) {
        const LONG nOtherTop = (this->*other.prc).top;
        if (nOtherTop < nTop || (nOtherTop == nTop && &other < pSpot)) { ++nChild; }
    }
    return nChild;
}

const CLauncherDlg::Hotspot* CLauncherDlg::HotspotOfChild(const VARIANT& varChild) const {
    if (!IsChildId(varChild, 3)) return NULL;
    for (const Hotspot& spot : s_hotspots) {
        if (ChildOfHotspot(&spot) == varChild.lVal) { return &spot; }
    }
    return NULL;
}

HRESULT CLauncherDlg::get_accChildCount(long* pcountChildren) {
    if (!pcountChildren) return E_POINTER;
    *pcountChildren = 3;
    return S_OK;
}

HRESULT CLauncherDlg::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (!ppdispChild) return E_POINTER;
    *ppdispChild = NULL;
    return HotspotOfChild(varChild) ? S_FALSE : E_INVALIDARG;
}

HRESULT CLauncherDlg::get_accName(VARIANT varChild, BSTR* pszName) {
    const Hotspot* spot = HotspotOfChild(varChild);
    if (!spot) return CDialog::get_accName(varChild, pszName);
    if (!pszName) return E_POINTER;
    return StringAsBstr(spot->nNameId, pszName);
}

HRESULT CLauncherDlg::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    const Hotspot* spot = HotspotOfChild(varChild);
    if (!spot) return CDialog::get_accDescription(varChild, pszDescription);
    if (!pszDescription) return E_POINTER;
    return StringAsBstr(spot->nDescriptionId, pszDescription);
}

HRESULT CLauncherDlg::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (!HotspotOfChild(varChild)) return CDialog::get_accRole(varChild, pvarRole);
    if (!pvarRole) return E_POINTER;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
}

HRESULT CLauncherDlg::get_accState(VARIANT varChild, VARIANT* pvarState) {
    const Hotspot* spot = HotspotOfChild(varChild);
    if (!spot) return CDialog::get_accState(varChild, pvarState);
    if (!pvarState) return E_POINTER;
    LONG state = STATE_SYSTEM_FOCUSABLE;
    if (spot->nKeys[0] == VK_RETURN || spot->nKeys[1] == VK_RETURN) state |= STATE_SYSTEM_DEFAULT;
    if (m_nPictureId == spot->nLitPictureId) state |= STATE_SYSTEM_HOTTRACKED;
    if (HotspotOfFocus() == spot) state |= STATE_SYSTEM_FOCUSED;
    pvarState->vt = VT_I4;
    pvarState->lVal = state;
    return S_OK;
}

HRESULT CLauncherDlg::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) {
    const Hotspot* spot = HotspotOfChild(varChild);
    if (!spot) return CDialog::get_accKeyboardShortcut(varChild, pszKeyboardShortcut);
    if (!pszKeyboardShortcut) return E_POINTER;
    return StringAsBstr(spot->nKeyNameId, pszKeyboardShortcut);
}

// The focus is on a painted button while its placeholder has it.
HRESULT CLauncherDlg::get_accFocus(VARIANT* pvarChild) {
    const Hotspot* spot = HotspotOfFocus();
    if (!spot) return CDialog::get_accFocus(pvarChild);
    if (!pvarChild) return E_POINTER;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = ChildOfHotspot(spot);
    return S_OK;
}

HRESULT CLauncherDlg::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    if (!HotspotOfChild(varChild)) return CDialog::get_accDefaultAction(varChild, pszDefaultAction);
    if (!pszDefaultAction) return E_POINTER;
    return StringAsBstr(IDS_ACTION_PRESS, pszDefaultAction);
}

HRESULT CLauncherDlg::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    const Hotspot* spot = HotspotOfChild(varChild);
    if (!spot) return CDialog::accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_POINTER;
    RECT rect = this->*spot->prc;
    ClientToScreen(&rect);
    *pxLeft = rect.left;
    *pyTop = rect.top;
    *pcxWidth = rect.right - rect.left;
    *pcyHeight = rect.bottom - rect.top;
    return S_OK;
}

HRESULT CLauncherDlg::accDoDefaultAction(VARIANT varChild) {
    const Hotspot* spot = HotspotOfChild(varChild);
    if (!spot) return CDialog::accDoDefaultAction(varChild);
    // As a click: nothing runs while a message box of a command is open.
    if (!IsWindowEnabled()) return E_FAIL;
    (this->*spot->pfnCommand)();
    return S_OK;
}
