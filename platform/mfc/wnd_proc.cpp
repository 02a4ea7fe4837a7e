// The window procedure of the library's windows: AfxWndProc, the message
// map dispatch by handler signature (OnWndMsg), commands, the default
// procedure and the end of a window (WM_NCDESTROY).
#include "afx_state.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    // Messages for a window that has no permanent object, as after Detach, get the default
    // procedure.
    if (!wnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // Held until WindowProc returns, so it spans the whole dispatch, nested handlers included.
    const mfc::DispatchScope scope(hWnd, message, wParam, lParam);
    return wnd->WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    *pResult = 0;
    if (message == WM_COMMAND) {
        // A command no target handles falls to DefWindowProc; a handled one returns 1.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        // Always handled here: OnNcDestroy passes the message on itself through Default.
        OnNcDestroy();
        return TRUE;
    }
    // Object ids are signed, so lParam is compared as a LONG; only the client object is answered,
    // and the reference LresultFromObject adds goes to the client.
    if (message == WM_GETOBJECT && m_pAccessible && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        *pResult = LresultFromObject(IID_IAccessible, wParam, m_pAccessible);
        return TRUE;
    }
    // Entries are found by message alone; the signature says how wParam and lParam become
    // arguments and whether the handler's return becomes the result.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    if (!entry) return FALSE;
    switch (entry->nSig) {
    case AfxSig_v_v: (this->*entry->pfn.pfn_v_v)(); break;
    case AfxSig_h_v: *pResult = reinterpret_cast<LRESULT>((this->*entry->pfn.pfn_h_v)()); break;
    case AfxSig_v_u_pt:
        (this->*entry->pfn.pfn_v_u_pt)(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case AfxSig_l_w_l: *pResult = (this->*entry->pfn.pfn_l_w_l)(wParam, lParam); break;
    // A signature not handled here falls to DefWindowProc.
    default: return FALSE;
    }
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window's own procedure still gets what the map does not handle.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Handlers take decoded arguments and call Default with none, so the raw message comes from
    // the thread's record of the one in dispatch.
    const MSG& current = mfc::Thread().current;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    int code = HIWORD(wParam);
    // An accelerator (code 1 without a control) is a command like a menu item.
    if (lParam == 0 && code == 1) code = CN_COMMAND;
    return OnCmdMsg(LOWORD(wParam), code);
}

void CWnd::OnPaint() { Default(); }

void CWnd::OnClose() { Default(); }

void CWnd::OnDestroy() { Default(); }

HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

void CWnd::OnMouseMove(UINT /*nFlags*/, CPoint /*point*/) { Default(); }

void CWnd::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) { Default(); }

void CWnd::OnNcDestroy() {
    CWinThread* thread = AfxGetThread();
    if (thread && thread->m_pMainWnd == this) {
        // The main window is gone: the application's loop ends.
        if (thread == AfxGetApp()) ::PostQuitMessage(0);
        thread->m_pMainWnd = nullptr;
    }
    // Default comes before Detach so the previous procedure, reached through m_pfnSuper, sees
    // WM_NCDESTROY too; Detach then restores that procedure and drops the map entry.
    Default();
    Detach();
}
