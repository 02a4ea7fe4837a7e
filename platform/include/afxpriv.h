// The class library's own messages that an application may handle.
//
// WM_KICKIDLE: a modal loop (CWnd::RunModalLoop, CDialog::DoModal) sends it
// to its window each time its queue runs empty after a message came, once
// the window is shown and painted: wParam MSGF_DIALOGBOX, lParam the count
// of kicks since that message (0 first). A handler that returns non-zero
// asks for another kick before the loop waits; zero (as without a handler)
// lets the loop wait for the next message. Mouse moves that reach no
// handler's interest count as messages too, so a handler keeps its idle
// work to what is still to do.
#ifndef AFXPRIV_H
#define AFXPRIV_H

#define WM_KICKIDLE 0x036A

#endif
