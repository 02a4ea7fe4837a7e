// CWnd: construction and destruction, and the window operations that wrap
// the Win32 calls on m_hWnd.
#include <utility>

#include "afxwin.h"
#include "wnd_accessible.h"

// Every pointer starts null and m_nFlags at 0, so the destructor and DestroyWindow find nothing to
// undo on an object that never got a window.
CWnd::CWnd()
    : m_hWnd(nullptr),
      m_pStdObject(nullptr),
      m_pfnSuper(nullptr),
      m_nFlags(0),
      m_nModalResult(0),
      m_pAccessible(nullptr) {}

CWnd::~CWnd() {
    // Only the object the permanent map holds for the window destroys it; a temporary object made
    // by FromHandle also has m_hWnd set, and deleting it leaves the window alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
    // A main window object that goes without its window having gone (a
    // dialog whose window could not be created) leaves no dangling pointer
    // for AfxWinMain to use.
    CWinThread* thread = AfxGetThread();
    if (thread && thread->m_pMainWnd == this) thread->m_pMainWnd = nullptr;
    // Client objects handed out for this window may outlive it; disconnecting makes them answer
    // E_FAIL instead of calling into a deleted CWnd, and drops the reference this object held.
    mfc::DisconnectWndAccessible(m_pAccessible);
    // The standard object EnsureStdObj made on first use goes with the CWnd.
    if (m_pStdObject) m_pStdObject->Release();
}

BOOL CWnd::DestroyWindow() {
    HWND hWnd = m_hWnd;
    if (!hWnd) return FALSE;
    // Taken before the call, because destroying the window sends WM_NCDESTROY, and for a
    // subclassed window OnNcDestroy detaches it, removing the map entry and clearing m_hWnd.
    const BOOL permanent = FromHandlePermanent(hWnd) == this;
    const BOOL result = ::DestroyWindow(hWnd);
    // A subclassed window let go in OnNcDestroy; an attached one lets go here.
    if (permanent && m_hWnd == hWnd) Detach();
    return result;
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    // WM_SETICON returns the icon previously set at that size, or null.
    return reinterpret_cast<HICON>(
        ::SendMessageA(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    // The length excludes the terminator; the buffer is asked for length characters and
    // GetWindowTextA is told length + 1 so the terminator counts, e.g. "Open" gives 4 and a count
    // of 5.
    const int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBuffer(length), length + 1);
    // ReleaseBuffer sets the string's length from the text written into the buffer.
    rString.ReleaseBuffer();
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    *lpRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // Mirrored coordinates turn the rectangle round; keep left <= right.
    if (GetExStyle() & WS_EX_LAYOUTRTL) std::swap(lpRect->left, lpRect->right);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    ::ClientToScreen(m_hWnd, &corners[0]);
    ::ClientToScreen(m_hWnd, &corners[1]);
    *lpRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // As in ScreenToClient: in a right-to-left window the conversion swaps which x is smaller.
    if (GetExStyle() & WS_EX_LAYOUTRTL) std::swap(lpRect->left, lpRect->right);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null insert-after window passes a null handle, which Win32 reads as HWND_TOP.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// The fields move one way, chosen by bSaveAndValidate, through whatever DoDataExchange override
// the class has; the result is TRUE whatever the exchange did.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

// The base class exchanges nothing.
void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}
