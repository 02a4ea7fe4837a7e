// Finding the embedded .res bytes in an ELF executable of this project:
// between the symbols module_resources_begin and module_resources_end, or
// else the whole .rodata.module_resources section (in an object file).
#ifndef RESINFO_ELF_RESOURCES_H
#define RESINFO_ELF_RESOURCES_H

#include <cstddef>
#include <optional>
#include <span>

namespace resinfo {

bool is_elf(std::span<const std::byte> file);

// The span of the embedded resources inside `file`, a 64-bit little-endian
// ELF image; nullopt when the file holds none or is not well formed.
std::optional<std::span<const std::byte>> embedded_resources(std::span<const std::byte> file);

}  // namespace resinfo

#endif
