// What the shell's failure results mean, in plain words, and the one way a
// command reports a start that failed.
#ifndef COMMANDS_SHELL_FAILURE_H
#define COMMANDS_SHELL_FAILURE_H

#include <afxwin.h>

// ShellExecuteA's result as a number: above 32 a start, else a failure.
int ShellResult(HINSTANCE hResult);

// The reason for a failure result (32 or below) and the last error the
// shell left with it, as a clause that ends a sentence ("access was
// denied"), in the user's language; a result the shell does not document
// gets "the shell reported error N".
CString ShellFailureReason(int nResult, DWORD dwError);

// Shows, by the message-box convention, pszFormat with the path and the
// reason for nResult and dwError.
void ReportShellFailure(LPCTSTR pszFormat, const CString& strPath, int nResult, DWORD dwError);

#endif
