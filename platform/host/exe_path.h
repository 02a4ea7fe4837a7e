// The running executable's own path on the host file system.
#ifndef HOST_EXE_PATH_H
#define HOST_EXE_PATH_H

#include <optional>
#include <string>

namespace host {

// The absolute, resolved host path of the running executable (no symbolic
// link, no "." or ".." component): the file that holds the main program's
// own code, as the kernel names its mapping. That is the program also when
// it was started through its dynamic loader ("ld.so /media/cd/launcher",
// as for a program on a disc that stores no execute permission), where
// /proc/self/exe names the loader; /proc/self/exe is the answer only where
// the mapping cannot be read. Nothing when the system tells neither (no
// /proc).
std::optional<std::string> ExecutablePath();

}  // namespace host

#endif
