// CWnd and its windows: permanent and temporary objects, attaching,
// subclassing, and the pre-translation walk up the window tree.
#include "handle_maps.h"

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* permanent = mfc::WndMap().Permanent(hWnd)) return permanent;
    // A window without a permanent object gets a temporary one, kept by the map and freed by
    // FreeTemporaryObjects (PumpMessage and AfxWinTerm call it), so the pointer must not be held
    // across a pumped message.
    return mfc::WndMap().Temporary(hWnd, [hWnd] {
        auto wnd = std::make_unique<CWnd>();
        wnd->m_hWnd = hWnd;
        return wnd;
    });
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? mfc::WndMap().Permanent(hWnd) : nullptr; }

BOOL CWnd::Attach(HWND hWndNew) {
    // Refuses a null handle, an object that already has a window, and a window another object
    // holds.
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew)) return FALSE;
    m_hWnd = hWndNew;
    mfc::WndMap().SetPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd && FromHandlePermanent(hWnd) == this) mfc::WndMap().RemovePermanent(hWnd);
    // A subclassed window gets its previous procedure back.
    if (hWnd && m_pfnSuper && ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    // Attached before the procedure changes, so AfxWndProc finds this object from the very first
    // message; a zero previous procedure means the change failed.
    const LONG_PTR previous = ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    if (!previous) {
        Detach();
        return FALSE;
    }
    m_pfnSuper = reinterpret_cast<WNDPROC>(previous);
    return TRUE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd;) {
        CWnd* wnd = FromHandlePermanent(hWnd);
        if (wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
        // Walks from the message's window up its parents and stops after hWndStop or the first
        // window that is not a child, e.g. a button in a dialog is tried, then the dialog, and the
        // walk ends there.
        if (hWnd == hWndStop || !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) break;
        hWnd = ::GetParent(hWnd);
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/) { return FALSE; }
