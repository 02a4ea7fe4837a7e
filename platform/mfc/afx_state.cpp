// The module and thread state of the library, and the global accessors
// that read it (AfxGetApp, AfxGetThread, AfxGetMainWnd, the handles).
#include "afx_state.h"

namespace mfc {

// Created on the first call and shared by every thread; it holds the application, the instance
// handle and the resource handle.
ModuleState& Module() {
    static ModuleState state;
    return state;
}

// Each thread has its own copy, so the current message and the dispatch depth of one thread never
// show in another.
ThreadState& Thread() {
    thread_local ThreadState state;
    return state;
}

// Saves the outer message first, so a message sent while another is being handled gives the outer
// one back when its scope ends; the MSG is zeroed so that no field of the outer message carries
// over.
DispatchScope::DispatchScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadState& thread = Thread();
    saved_ = thread.current;
    thread.current = MSG{};
    thread.current.hwnd = hWnd;
    thread.current.message = message;
    thread.current.wParam = wParam;
    thread.current.lParam = lParam;
    ++thread.dispatchDepth;
}

DispatchScope::~DispatchScope() {
    ThreadState& thread = Thread();
    --thread.dispatchDepth;
    thread.current = saved_;
}

}  // namespace mfc

CWinApp* AFXAPI AfxGetApp() { return mfc::Module().app; }

// The application object is returned as the thread, so this and AfxGetApp give the same object,
// and both are null before an application is set.
CWinThread* AFXAPI AfxGetThread() { return mfc::Module().app; }

CWnd* AFXAPI AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

LPCTSTR AFXAPI AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszAppName : nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() { return mfc::Module().instance; }

// Kept apart from the instance handle; FindResourceA in DoModal and LoadString look here, so
// AfxSetResourceHandle changes where both search.
HINSTANCE AFXAPI AfxGetResourceHandle() { return mfc::Module().resources; }

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { mfc::Module().resources = hInstResource; }
