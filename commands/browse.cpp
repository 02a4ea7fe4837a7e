// Browse: opens the launcher base in the file manager.
#include "command_texts.h"
#include "launcher_dlg.h"
#include "resource.h"
#include "shell_failure.h"

#include <shellapi.h>

void CLauncherDlg::OnBrowse() {
    // The base goes to the shell as it is ("D:", no backslash after it).
    const CString strBase = LauncherBase();
    const HINSTANCE hResult = ShellExecuteA(NULL, "explore", strBase, NULL, NULL, SW_SHOWNORMAL);
    const DWORD dwError = GetLastError();
    const int nResult = ShellResult(hResult);
    if (nResult == SE_ERR_FNF) {
        AfxMessageBox(CommandText(IDS_EXPLORER_NOT_FOUND, kExplorerNotFound), MB_OK, 0);
        return;
    }
    if (nResult <= 32) {
        // Either the folder or the file manager that shows it failed: where
        // the folder is there, it was the file manager.
        const CString strFolder = strBase + "\\";
        const DWORD dwAttributes = GetFileAttributesA(strFolder);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            ReportShellFailure(CommandText(IDS_FILE_MANAGER_FAILED, kFileManagerFailedFormat), strFolder, nResult,
                               dwError);
        } else {
            ReportShellFailure(CommandText(IDS_BROWSE_FAILED, kBrowseFailedFormat), strFolder, nResult, dwError);
        }
        return;
    }
    CDialog::OnCancel();
}
