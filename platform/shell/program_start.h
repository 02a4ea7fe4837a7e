// How the shell's default verb and "explore" start things on the host:
// programs directly, scripts that may not be executed through their
// interpreter, documents and folders through the desktop's opener. All
// starts go through one Spawner, which tests replace.
#ifndef SHELL_PROGRAM_START_H
#define SHELL_PROGRAM_START_H

#include <string>
#include <vector>

#include "spawner.h"

namespace shell {

// Makes ShellExecuteA start everything through spawner (which must outlive
// its use); nullptr restores the real one. Returns the one set before.
host::Spawner* SetSpawner(host::Spawner* spawner);

// The default verb on the existing host file or folder path: returns a
// ShellExecuteA result (above 32 on a start). params follow the path in the
// argument vector; folder is the working folder (empty: ours).
int OpenPath(const std::string& path, const std::vector<std::string>& params, const std::string& folder);

// "explore" on the existing host folder: {xdg-open, folder}.
int ExploreFolder(const std::string& folder);

// The result of a start: above 32.
inline constexpr int kStarted = 42;

}  // namespace shell

#endif
