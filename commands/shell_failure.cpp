// The shell's failure results in plain words: one table for every command.
#include "shell_failure.h"

#include <shellapi.h>

#include "command_texts.h"
#include "resource.h"

namespace {

// Each reason as a string of the resource set, and in U.S. English.
struct FailureText {
    int nResult;
    DWORD dwError;  // the last error that goes with it; 0 for any
    UINT nReasonId;
    const char* pszReason;
};

// The first entry that matches is taken: a result's particular last errors
// come before the entry for any.
const FailureText kFailures[] = {
    {0, ERROR_TOO_MANY_OPEN_FILES, IDS_REASON_TOO_MANY_FILES, "the launcher may not open any more files"},
    {0, 0, IDS_REASON_NOT_STARTED, "the system could not start it"},
    {SE_ERR_PNF, 0, IDS_REASON_PATH_NOT_FOUND, "the drive or folder was not found"},
    {SE_ERR_ACCESSDENIED, 0, IDS_REASON_ACCESS_DENIED, "access was denied"},
    {SE_ERR_OOM, 0, IDS_REASON_NO_MEMORY, "there is not enough memory"},
    {ERROR_BAD_FORMAT, ERROR_BAD_EXE_FORMAT, IDS_REASON_OTHER_MACHINE, "it is made for another kind of computer"},
    {ERROR_BAD_FORMAT, 0, IDS_REASON_BAD_FORMAT, "it is not a program that this system can run"},
    {SE_ERR_SHARE, 0, IDS_REASON_SHARING, "the file is in use"},
    {SE_ERR_ASSOCINCOMPLETE, 0, IDS_REASON_ASSOC_INCOMPLETE, "the program registered to open it is incomplete"},
    {SE_ERR_DDETIMEOUT, 0, IDS_REASON_TIMED_OUT, "the request timed out"},
    {SE_ERR_DDEFAIL, 0, IDS_REASON_REQUEST_FAILED, "the request failed"},
    {SE_ERR_DDEBUSY, 0, IDS_REASON_BUSY, "the system was busy with another request"},
    {SE_ERR_NOASSOC, 0, IDS_REASON_NO_ASSOCIATION, "there is no program to open it"},
    {SE_ERR_DLLNOTFOUND, 0, IDS_REASON_NO_LIBRARY, "a library it needs was not found"},
};

}  // namespace

int ShellResult(HINSTANCE hResult) { return static_cast<int>(reinterpret_cast<INT_PTR>(hResult)); }

CString ShellFailureReason(int nResult, DWORD dwError) {
    for (const FailureText& failure : kFailures) {
        if (failure.nResult == nResult && (failure.dwError == 0 || failure.dwError == dwError)) {
            return CommandText(failure.nReasonId, failure.pszReason);
        }
    }
    CString strReason;
    strReason.Format(CommandText(IDS_REASON_OTHER, kOtherReasonFormat), nResult);
    return strReason;
}

void ReportShellFailure(LPCTSTR pszFormat, const CString& strPath, int nResult, DWORD dwError) {
    CString strMessage;
    strMessage.Format(pszFormat, static_cast<LPCTSTR>(strPath),
                      static_cast<LPCTSTR>(ShellFailureReason(nResult, dwError)));
    AfxMessageBox(strMessage, MB_OK, 0);
}
