// CWnd::CenterWindow: placing a top-level window in the middle of its work
// area, or of its owner, and keeping it inside the work area.
#include "afxwin.h"

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT area = monitor.rcWork;

    HWND centreOn = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (centreOn && (!::IsWindowVisible(centreOn) || ::IsIconic(centreOn))) centreOn = nullptr;
    RECT centre = area;
    if (centreOn) ::GetWindowRect(centreOn, &centre);

    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int left = (centre.left + centre.right) / 2 - width / 2;
    int top = (centre.top + centre.bottom) / 2 - height / 2;
    if (left < area.left) left = area.left;
    else if (left + width > area.right) left = area.right - width;
    if (top < area.top) top = area.top;
    else if (top + height > area.bottom) top = area.bottom - height;
    ::SetWindowPos(m_hWnd, nullptr, left, top, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
