// CWinApp: the module's one application object, its names, icon loading,
// the 3D look and its message map.
#include <cassert>

#include "afx_state.h"
#include "module_names.h"

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(nullptr),
      m_hPrevInstance(nullptr),
      m_lpCmdLine(nullptr),
      m_nCmdShow(0),
      m_pszAppName(nullptr),
      m_pszExeName(nullptr),
      m_pszHelpFilePath(nullptr),
      m_pszProfileName(nullptr) {
    assert(mfc::Module().app == nullptr && "one CWinApp object per module");
    mfc::Module().app = this;
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName.c_str();
    }
}

CWinApp::~CWinApp() {
    if (mfc::Module().app == this) mfc::Module().app = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

void CWinApp::SetCurrentHandles() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(m_hInstance, path, MAX_PATH);
    path[MAX_PATH - 1] = '\0';
    const mfc::ModuleNames names = mfc::DeriveModuleNames(path);
    if (!m_pszExeName) {
        m_strExeName = names.exeName;
        m_pszExeName = m_strExeName.c_str();
    }
    if (!m_pszAppName) {
        CString title;
        m_strAppName = title.LoadString(AFX_IDS_APP_TITLE) ? static_cast<LPCTSTR>(title) : m_pszExeName;
        m_pszAppName = m_strAppName.c_str();
    }
    if (!m_pszHelpFilePath) {
        m_strHelpFilePath = names.helpPath;
        m_pszHelpFilePath = m_strHelpFilePath.c_str();
    }
    if (!m_pszProfileName) {
        m_strProfileName = std::string(m_pszExeName) + ".INI";
        m_pszProfileName = m_strProfileName.c_str();
    }
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

BOOL CWinApp::Enable3dControlsStatic() {
    // The low byte of the version is the major version.
    if (LOBYTE(LOWORD(::GetVersion())) >= 4) return TRUE;
    // Before 4.0 the look needs a 3D-controls library, which this platform
    // does not have: registration fails and nothing is subclassed.
    return FALSE;
}
