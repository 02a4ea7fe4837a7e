// Install: starts the installer from the root of the medium, or where it is
// not there the upgrade program, unless KORVA is running.
#include "command_texts.h"
#include "launcher_dlg.h"
#include "resource.h"
#include "shell_failure.h"

#include <shellapi.h>

namespace {

// The program at strPath under the shell's default verb; the last error
// the shell left goes to dwError.
int StartProgram(const CString& strPath, DWORD& dwError) {
    const HINSTANCE hResult = ShellExecuteA(NULL, NULL, strPath, NULL, NULL, SW_SHOWNORMAL);
    dwError = GetLastError();
    return ShellResult(hResult);
}

}  // namespace

void CLauncherDlg::OnInstall() {
    if (FindWindowA(kProductWindowClass, NULL) != NULL) {
        AfxMessageBox(IDS_PRODUCT_RUNNING, MB_OK, static_cast<UINT>(-1));
        return;
    }

    CString strPath = LauncherBase();
    strPath += kInstallerName;
    DWORD dwError = 0;
    const int nSetup = StartProgram(strPath, dwError);
    if (nSetup > 32) {
        CDialog::OnCancel();
        return;
    }
    if (nSetup != SE_ERR_FNF) {
        // The installer is there but did not start: the upgrade program is
        // no substitute for it.
        ReportShellFailure(CommandText(IDS_INSTALLER_FAILED, kInstallerFailedFormat), strPath, nSetup, dwError);
        return;
    }

    strPath.Replace(kSetup, kPatch);
    const int nPatch = StartProgram(strPath, dwError);
    if (nPatch > 32) { return; }
    if (nPatch != SE_ERR_FNF) {
        ReportShellFailure(CommandText(IDS_UPGRADE_FAILED, kUpgradeFailedFormat), strPath, nPatch, dwError);
        return;
    }

    strPath.Replace(kPatch, NULL);
    CString strMessage;
    strMessage.Format(CommandText(IDS_SETUP_NOT_FOUND, kNotFoundFormat), static_cast<LPCTSTR>(strPath));
    AfxMessageBox(strMessage, MB_OK, 0);
}
