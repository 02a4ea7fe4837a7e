// What the header of an ELF image says: which machine it is made for, and
// how it is started (the program interpreter it names).
#ifndef HOST_ELF_IMAGE_H
#define HOST_ELF_IMAGE_H

#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct ElfImage {
    unsigned char elf_class = 0;   // ELFCLASS32 or ELFCLASS64
    unsigned char byte_order = 0;  // ELFDATA2LSB or ELFDATA2MSB
    // The fields below are read only for an image in the host's byte order
    // (0 otherwise).
    std::uint16_t type = 0;     // ET_EXEC, ET_DYN ...
    std::uint16_t machine = 0;  // EM_X86_64, EM_AARCH64 ...
    // PT_INTERP, when the image names one that is an absolute, terminated
    // path of at most a page (as the kernel takes it); nothing for a
    // static program or a library, and for a damaged entry or program
    // header table.
    std::optional<std::string> interpreter;
    bool names_interpreter = false;  // a PT_INTERP header is there, usable or not
};

// The ELF image read through fd (from its start, with pread: the file
// offset is left alone); nothing when the bytes there are no ELF header.
std::optional<ElfImage> ReadElfImage(int fd);

// Whether the image is made for the machine this program runs on (class,
// byte order and machine of this build).
bool IsForThisMachine(const ElfImage& image);

// The program interpreter that the ELF image at the host path names (see
// ElfImage::interpreter); nothing when the file cannot be read or is no ELF
// image of this host's byte order.
std::optional<std::string> ProgramInterpreter(const std::string& path);

// Whether path may serve as the program interpreter of an image: one of
// the host's own dynamic loaders for this machine and ABI (the program
// interpreter this process was started with, or the C library's standard
// loader path of this machine and ABI, named as such or by a path that
// resolves to the same file), outside /proc (also once symbolic links are
// resolved), a regular file that is an ELF shared object for this machine
// and names no interpreter itself. Any other program or shared object (a
// static program, a library, a copy of a loader elsewhere) does not
// qualify, nor does a file that cannot be looked at.
bool IsDynamicLoader(const std::string& path);

}  // namespace host

#endif
