// CWnd's modal loop: pumping the thread's messages until EndModalLoop.
#include <cassert>

#include "afx_state.h"
#include "afxpriv.h"

int CWnd::RunModalLoop() {
    CWinThread* thread = AfxGetThread();
    assert(thread && "a modal loop needs the application object");
    m_nFlags |= mfc::kWndContinueModal;
    bool shown = false;
    bool idle = true;  // a kick is due the next time the queue is empty
    LONG kicks = 0;
    while (ContinueModal()) {
        MSG peek;
        if (!::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!shown) {
                // Idle for the first time: a window still hidden is shown now.
                shown = true;
                if (!IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
                continue;
            }
            // Shown and painted (a window to paint would have been a
            // message): the window may do its idle work (afxpriv.h).
            while (idle && ContinueModal() && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE))
                idle = SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, kicks++) != 0;
            if (!ContinueModal()) break;
        }
        if (!thread->PumpMessage()) {
            ::PostQuitMessage(static_cast<int>(thread->m_msgCur.wParam));
            m_nModalResult = -1;
            break;
        }
        if (thread->m_msgCur.message != WM_PAINT) {
            idle = true;
            kicks = 0;
        }
    }
    m_nFlags &= ~mfc::kWndContinueModal;
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & mfc::kWndContinueModal) && m_hWnd && ::IsWindow(m_hWnd); }

void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & mfc::kWndContinueModal) {
        m_nFlags &= ~mfc::kWndContinueModal;
        // Called from outside any of the library's window procedures, the
        // loop may be waiting for a message: wake it. Inside one, the loop
        // sees the end as soon as the message in hand has been handled.
        if (m_hWnd && mfc::Thread().dispatchDepth == 0) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}
