// Reading PT_INTERP from the ELF header and program headers, for 32- and
// 64-bit images in the host's byte order.
#include "elf_image.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {
namespace {

// The kernel refuses interpreter paths longer than a page; so do we.
constexpr size_t kMaxInterpreter = 4096;
constexpr unsigned char kHostData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

bool ReadAt(int fd, void* into, size_t size, off_t offset) {
    auto* bytes = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t n = pread(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

template <typename Ehdr, typename Phdr>
std::optional<std::string> Interpreter(int fd) {
    Ehdr header;
    if (!ReadAt(fd, &header, sizeof header, 0) || header.e_phentsize != sizeof(Phdr)) return std::nullopt;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr program;
        if (!ReadAt(fd, &program, sizeof program, static_cast<off_t>(header.e_phoff + i * sizeof(Phdr))))
            return std::nullopt;
        if (program.p_type != PT_INTERP) continue;
        // A terminated path: at least "/" and its NUL.
        if (program.p_filesz < 2 || program.p_filesz > kMaxInterpreter) return std::nullopt;
        std::string path(program.p_filesz, '\0');
        if (!ReadAt(fd, path.data(), path.size(), static_cast<off_t>(program.p_offset))) return std::nullopt;
        if (path.back() != '\0') return std::nullopt;
        path.resize(std::strlen(path.c_str()));
        if (path.empty() || path.front() != '/') return std::nullopt;
        return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ProgramInterpreter(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    unsigned char ident[EI_NIDENT];
    std::optional<std::string> interpreter;
    if (ReadAt(fd, ident, sizeof ident, 0) && std::memcmp(ident, ELFMAG, SELFMAG) == 0 &&
        ident[EI_DATA] == kHostData) {
        if (ident[EI_CLASS] == ELFCLASS64) interpreter = Interpreter<Elf64_Ehdr, Elf64_Phdr>(fd);
        if (ident[EI_CLASS] == ELFCLASS32) interpreter = Interpreter<Elf32_Ehdr, Elf32_Phdr>(fd);
    }
    close(fd);
    return interpreter;
}

}  // namespace host
