// The application: runs the launcher dialog as its main window, then ends.
#ifndef LAUNCHER_APP_H
#define LAUNCHER_APP_H

#include <afxwin.h>

class CLauncherApp : public CWinApp {
public:
    CLauncherApp();
    ~CLauncherApp() override;

    // Runs the launcher dialog modally; always FALSE, so that the process
    // ends as soon as the dialog has closed.
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CLauncherApp theApp;

#endif
