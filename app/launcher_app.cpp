// The application object and its start-up.
#include "launcher_app.h"

#include "launcher_dlg.h"

BEGIN_MESSAGE_MAP(CLauncherApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

// No name: the library derives it from the executable's file name.
CLauncherApp::CLauncherApp() : CWinApp(NULL) {}

CLauncherApp::~CLauncherApp() = default;

CLauncherApp theApp;

BOOL CLauncherApp::InitInstance() {
    Enable3dControlsStatic();
    CLauncherDlg dlg(NULL);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
