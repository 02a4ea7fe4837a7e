// The launcher base: the place on the medium that Install and Browse work
// from.
#include "launcher_dlg.h"

namespace {

// The module path buffer holds 200 characters, terminator included.
constexpr DWORD kModulePathSize = 200;

}  // namespace

CString CLauncherDlg::LauncherBase() {
    // Zero-filled and terminated at its end, so the text is empty when the
    // query fails and ends within the buffer when the path was cut.
    char szModulePath[kModulePathSize] = {};
    GetModuleFileNameA(NULL, szModulePath, kModulePathSize);
    szModulePath[kModulePathSize - 1] = '\0';
    CString strPath = szModulePath;
    return strPath.Left(strPath.Find('\\'));
}
