// The calling thread's last error and the process's error mode.
#include <atomic>

#include "winbase.h"

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
std::atomic<UINT> error_mode{0};
}  // namespace

extern "C" {

DWORD WINAPI GetLastError(void) { return last_error; }
void WINAPI SetLastError(DWORD dwErrCode) { last_error = dwErrCode; }

UINT WINAPI SetErrorMode(UINT uMode) { return error_mode.exchange(uMode); }
UINT WINAPI GetErrorMode(void) { return error_mode.load(); }

}  // extern "C"
