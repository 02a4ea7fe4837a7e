// Fuzzes the ELF header and program-header reader: the input is the file
// (in a memory file, read through its descriptor as a file on a medium
// is), for 32- and 64-bit images in either byte order.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "elf_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("elf-image", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    if (const std::optional<host::ElfImage> image = host::ReadElfImage(fd)) {
        host::IsForThisMachine(*image);
        if (image->interpreter && (image->interpreter->empty() || image->interpreter->front() != '/')) __builtin_trap();
    }
    return 0;
}
