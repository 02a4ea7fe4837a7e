// The creation of a CDialog's window: the dialog procedure hooks the
// object to its window at WM_INITDIALOG, OnInitDialog runs, and the window
// is centred afterwards where nothing else placed it.
#include "afx_state.h"

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    // Only DoModal creates windows with this procedure; its object comes
    // as the creation parameter.
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    const mfc::DispatchScope scope(hWnd, message, wParam, lParam);
    return dialog->HandleInitDialog(hWnd);
}

BOOL CDialog::HandleInitDialog(HWND hWnd) {
    // From here on the window's messages go through the message map.
    if (!SubclassWindow(hWnd)) {
        ::EndDialog(hWnd, -1);
        return FALSE;
    }
    RECT before;
    ::GetWindowRect(hWnd, &before);
    const bool wasVisible = ::IsWindowVisible(hWnd);
    const BOOL result = OnInitDialog();
    if (!wasVisible && m_hWnd) CenterAfterInitDialog(before);
    return result;
}

void CDialog::CenterAfterInitDialog(const RECT& rcBefore) {
    if (GetStyle() & (WS_VISIBLE | WS_CHILD)) return;
    RECT after;
    GetWindowRect(&after);
    if (after.left != rcBefore.left || after.top != rcBefore.top) return;
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner && ::IsWindowEnabled(owner)) return;
    if (!m_bTemplateAutoCenter) return;
    CenterWindow();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}
