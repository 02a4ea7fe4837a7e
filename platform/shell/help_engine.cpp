// WinHelpA: there is no help engine on this platform, so every request
// fails (the class library then tells the user that help could not start).
#include "help_engine.h"

#include "api_guard.h"
#include "winbase.h"
#include "winuser.h"

namespace shell {
namespace {

std::function<void(const HelpCall&)>& Recorder() {
    static std::function<void(const HelpCall&)> recorder;
    return recorder;
}

}  // namespace

void SetHelpRecorder(std::function<void(const HelpCall&)> recorder) { Recorder() = std::move(recorder); }

}  // namespace shell

extern "C" BOOL WINAPI WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) try {
    if (const auto& recorder = shell::Recorder())
        recorder(shell::HelpCall{hWndMain, lpszHelp ? lpszHelp : "", uCommand, dwData});
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }
