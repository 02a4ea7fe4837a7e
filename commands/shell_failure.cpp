// The shell's failure results in plain words: one table for every command.
#include "shell_failure.h"

#include <shellapi.h>

namespace {

struct FailureText {
    int nResult;
    const char* pszReason;
};

const FailureText kFailures[] = {
    {0, "the system could not start it"},
    {SE_ERR_PNF, "the drive or folder was not found"},
    {SE_ERR_ACCESSDENIED, "access was denied"},
    {SE_ERR_OOM, "there is not enough memory"},
    {ERROR_BAD_FORMAT, "it is not a program that this system can run"},
    {SE_ERR_SHARE, "the file is in use"},
    {SE_ERR_ASSOCINCOMPLETE, "the program registered to open it is incomplete"},
    {SE_ERR_DDETIMEOUT, "the request timed out"},
    {SE_ERR_DDEFAIL, "the request failed"},
    {SE_ERR_DDEBUSY, "the system was busy with another request"},
    {SE_ERR_NOASSOC, "there is no program to open it"},
    {SE_ERR_DLLNOTFOUND, "a library it needs was not found"},
};

}  // namespace

int ShellResult(HINSTANCE hResult) { return static_cast<int>(reinterpret_cast<INT_PTR>(hResult)); }

CString ShellFailureReason(int nResult) {
    for (const FailureText& failure : kFailures) {
        if (failure.nResult == nResult) {
            return failure.pszReason;
        }
    }
    CString strReason;
    strReason.Format("the shell reported error %d", nResult);
    return strReason;
}

void ReportShellFailure(LPCTSTR pszFormat, const CString& strPath, int nResult) {
    CString strMessage;
    strMessage.Format(pszFormat, static_cast<LPCTSTR>(strPath), static_cast<LPCTSTR>(ShellFailureReason(nResult)));
    AfxMessageBox(strMessage, MB_OK, 0);
}
