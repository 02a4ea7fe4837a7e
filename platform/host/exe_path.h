// The running executable's own path on the host file system.
#ifndef HOST_EXE_PATH_H
#define HOST_EXE_PATH_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The absolute, resolved host path of the running executable (no symbolic
// link, no "." or ".." component): the file that holds the main program's
// own code, as the kernel names its mapping. That is the program also when
// it was started through its dynamic loader ("ld.so /media/cd/launcher",
// as for a program on a disc that stores no execute permission), where
// /proc/self/exe names the loader; /proc/self/exe is the answer only where
// the mapping cannot be read for another reason than want of resources.
// Nothing when the system tells neither (no /proc), and, with errno set
// (EMFILE, ENFILE, ENOMEM), when the mapping cannot be read for want of
// descriptors or memory.
std::optional<std::string> ExecutablePath();

// The address range a line of /proc/self/maps starts with: "start-end",
// each a hexadecimal number of at most 16 digits (the kernel writes lower
// case, zero-padded to 8); nothing for a line that does not start so.
struct MappedRange {
    std::uintmax_t start = 0;
    std::uintmax_t end = 0;
};
std::optional<MappedRange> ParseMapsRange(std::string_view line);

}  // namespace host

#endif
