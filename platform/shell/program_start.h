// How the shell's default verb and "explore" start things on the host:
// programs directly, or through their "#!" interpreter or dynamic loader
// where the medium stores no execute bits; documents and folders through
// the desktop's opener. All starts go through one Spawner, which tests
// replace.
#ifndef SHELL_PROGRAM_START_H
#define SHELL_PROGRAM_START_H

#include <string>
#include <vector>

#include "spawner.h"
#include "winbase.h"

namespace shell {

// A ShellExecuteA result and the last error it leaves.
struct Outcome {
    int result;  // above 32 for a start
    DWORD last_error;
};

// The result of a start: above 32.
inline constexpr int kStarted = 42;

// A failure result with the last error the platform leaves for it.
Outcome Failure(int result);

// Makes ShellExecuteA start everything through spawner (which must outlive
// its use); nullptr restores the real one. Returns the one set before.
host::Spawner* SetSpawner(host::Spawner* spawner);

// Makes OpenPath ask query whether a file system stores execute bits
// (host::StoresExecuteBits unless set; nullptr restores it), so that tests
// can stand in for a medium that stores none. Returns the one set before.
using ExecuteBitsQuery = bool (*)(const std::string& path);
ExecuteBitsQuery SetExecuteBitsQuery(ExecuteBitsQuery query);

// The default verb on the existing host file or folder path; params follow
// the path in the argument vector; folder is the working folder (empty:
// ours). See ShellExecuteA in shellapi.h for what is run and how.
Outcome OpenPath(const std::string& path, const std::vector<std::string>& params, const std::string& folder);

// "explore" on the existing host folder: {xdg-open, folder}.
Outcome ExploreFolder(const std::string& folder);

}  // namespace shell

#endif
