// The help engine's seam: this platform has no help engine, so WinHelpA
// always fails (FALSE, with ERROR_FILE_NOT_FOUND in GetLastError); tests
// see its calls through a recorder.
#ifndef SHELL_HELP_ENGINE_H
#define SHELL_HELP_ENGINE_H

#include <functional>
#include <string>

#include "windef.h"

namespace shell {

struct HelpCall {
    HWND window;
    std::string file;  // empty for a NULL help file
    UINT command;
    ULONG_PTR data;
};

// Sets the function that every later WinHelpA call is reported to, before
// it fails as always; an empty function removes it. Not thread-safe: set it
// before the calls to be seen.
void SetHelpRecorder(std::function<void(const HelpCall&)> recorder);

}  // namespace shell

#endif
