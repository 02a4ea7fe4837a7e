// The library's state inside the class library: the module's application
// and handles, and the GUI thread's current message and dispatch depth.
// Internal to platform/mfc.
#ifndef MFC_AFX_STATE_H
#define MFC_AFX_STATE_H

#include "afxwin.h"

namespace mfc {

// CWnd::m_nFlags: a modal loop of the window runs and is to go on.
constexpr UINT kWndContinueModal = 0x0001;

struct ModuleState {
    CWinApp* app = nullptr;
    HINSTANCE instance = nullptr;
    HINSTANCE resources = nullptr;
};
ModuleState& Module();

struct ThreadState {
    // The message the library's window procedure is handling (Default()).
    MSG current{};
    // How many of the library's window or dialog procedures are running
    // on the stack; temporary objects are freed only at depth 0.
    int dispatchDepth = 0;
};
ThreadState& Thread();

// Marks a message as being handled for its lifetime: it becomes the
// current message and the dispatch depth grows; both are restored after.
class DispatchScope {
public:
    DispatchScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    MSG saved_;
};

}  // namespace mfc

#endif
