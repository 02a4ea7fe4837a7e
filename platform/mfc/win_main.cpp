// AfxWinInit, AfxWinMain and AfxWinTerm: the start and end of a library
// application.
#include "afx_state.h"
#include "handle_maps.h"

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    // Critical errors (a drive without a disc) come back to the caller as
    // errors instead of showing the system's own boxes.
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    mfc::Module().instance = hInstance;
    mfc::Module().resources = hInstance;
    CWinApp* app = AfxGetApp();
    if (app) {
        app->m_hInstance = hInstance;
        app->m_hPrevInstance = hPrevInstance;
        app->m_lpCmdLine = lpCmdLine;
        app->m_nCmdShow = nCmdShow;
        app->m_msgCur = MSG{};
        app->SetCurrentHandles();
    }
    return TRUE;
}

void AFXAPI AfxWinTerm() {
    mfc::FreeTemporaryObjects();
    // The quit message posted when the main window went is never taken in
    // a process that then ends; a later run in the same process must not
    // find it.
    MSG quit;
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    int result = -1;
    CWinThread* thread = AfxGetThread();
    CWinApp* app = AfxGetApp();
    if (thread && AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && app->InitApplication()) {
        if (thread->InitInstance()) {
            result = thread->Run();
        } else {
            if (thread->m_pMainWnd) thread->m_pMainWnd->DestroyWindow();
            result = thread->ExitInstance();
        }
    }
    AfxWinTerm();
    return result;
}
