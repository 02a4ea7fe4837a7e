// CWinThread: the message pump, the pre-translation walk and the message
// loop of the thread.
#include "handle_maps.h"

CWinThread::CWinThread() : m_pMainWnd(nullptr), m_msgCur{} {}

BOOL CWinThread::InitInstance() { return FALSE; }

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    CWnd* mainWnd = GetMainWnd();
    return CWnd::WalkPreTranslateTree(mainWnd ? mainWnd->m_hWnd : nullptr, pMsg);
}

BOOL CWinThread::PumpMessage() {
    // The handling of the previous message is complete here (unless this
    // pump runs inside a window procedure, where FreeTemporaryObjects
    // waits), so its temporary objects go.
    mfc::FreeTemporaryObjects();
    if (::GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run() {
    while (PumpMessage()) {}
    return ExitInstance();
}

// The exit code a WM_QUIT carried; 0 where the pump took none, as for a
// dialog-based application that ends with its dialog: the wParam of
// whatever input message ended the dialog would be an accident, not a code.
int CWinThread::ExitInstance() { return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0; }
