// The running executable's own path on the host file system.
#ifndef HOST_EXE_PATH_H
#define HOST_EXE_PATH_H

#include <optional>
#include <string>

namespace host {

// The absolute, resolved host path of the running executable (the target
// of /proc/self/exe: no symbolic link, no "." or ".." component). Empty
// when the system does not tell it (no /proc).
std::optional<std::string> ExecutablePath();

}  // namespace host

#endif
