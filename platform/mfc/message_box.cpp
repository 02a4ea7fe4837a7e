// AfxMessageBox and CWinApp::DoMessageBox: message boxes with the
// application name as caption, owned by the main window.
#include "afxwin.h"

namespace {

int ShowBox(LPCTSTR caption, LPCTSTR text, UINT nType) {
    if ((nType & MB_ICONMASK) == 0) nType |= MB_ICONEXCLAMATION;
    // MessageBoxA owns the box by the top-level window of the one given.
    CWnd* mainWnd = AfxGetMainWnd();
    return ::MessageBoxA(mainWnd ? mainWnd->m_hWnd : nullptr, text, caption, nType);
}

}  // namespace

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT /*nIDPrompt: no help in the boxes*/) {
    return ShowBox(m_pszAppName, lpszPrompt, nType);
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    CWinApp* app = AfxGetApp();
    return app ? app->DoMessageBox(lpszText, nType, nIDHelp) : ShowBox(nullptr, lpszText, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    if (nIDHelp == static_cast<UINT>(-1)) nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}
