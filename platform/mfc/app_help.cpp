// F1 help: CWinApp::OnHelp asks the main window for its help context and
// CWinApp::WinHelp starts the help engine on the application's help file.
#include "afxwin.h"

void CWinApp::OnHelp() {
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd && mainWnd->m_hWnd) mainWnd->SendMessage(WM_COMMANDHELP, 0, 0);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    CWnd* mainWnd = AfxGetMainWnd();
    HWND hWnd = mainWnd ? mainWnd->m_hWnd : nullptr;
    if (!::WinHelpA(hWnd, m_pszHelpFilePath, nCmd, dwData)) AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}
