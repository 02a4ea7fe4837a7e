// CDC and CPaintDC: a device context, and the one of a WM_PAINT.
#include "afxwin.h"

CDC::CDC() : m_hDC(nullptr) {}

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd->m_hWnd) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }

CPaintDC::~CPaintDC() {
    if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
}
