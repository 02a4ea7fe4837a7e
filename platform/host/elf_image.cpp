// Reading the ELF header and the PT_INTERP program header, for 32- and
// 64-bit images, and judging a program interpreter.
#include "elf_image.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "descriptor.h"

namespace host {
namespace {

// The kernel refuses interpreter paths longer than a page; so do we.
constexpr size_t kMaxInterpreter = 4096;
// More program headers than this the kernel refuses to read (65536 bytes
// of them); a damaged count must not cost more.
constexpr size_t kMaxProgramHeaderBytes = 65536;
constexpr unsigned char kHostData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
constexpr unsigned char kHostClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

#if defined(__x86_64__)
constexpr std::uint16_t kHostMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kHostMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr std::uint16_t kHostMachine = EM_386;
#elif defined(__arm__)
constexpr std::uint16_t kHostMachine = EM_ARM;
#elif defined(__riscv)
constexpr std::uint16_t kHostMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr std::uint16_t kHostMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr std::uint16_t kHostMachine = EM_S390;
#else
#error "the ELF machine of this architecture is not known here"
#endif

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
void ReadHeaders(int fd, ElfImage& image) {
    Ehdr header;
    if (!ReadAt(fd, &header, sizeof header, 0)) return;
    image.type = header.e_type;
    image.machine = header.e_machine;
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum * sizeof(Phdr) > kMaxProgramHeaderBytes ||
        header.e_phoff > static_cast<std::uint64_t>(LLONG_MAX) - kMaxProgramHeaderBytes)
        return;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr program;
        if (!ReadAt(fd, &program, sizeof program, static_cast<off_t>(header.e_phoff + i * sizeof(Phdr)))) return;
        if (program.p_type != PT_INTERP) continue;
        image.names_interpreter = true;
        // A terminated path: at least "/" and its NUL.
        if (program.p_filesz < 2 || program.p_filesz > kMaxInterpreter ||
            program.p_offset > static_cast<std::uint64_t>(LLONG_MAX) - kMaxInterpreter)
            return;
        std::string path(program.p_filesz, '\0');
        if (!ReadAt(fd, path.data(), path.size(), static_cast<off_t>(program.p_offset))) return;
        if (path.back() != '\0') return;
        path.resize(std::strlen(path.c_str()));
        if (path.empty() || path.front() != '/') return;
        image.interpreter = std::move(path);
        return;
    }
}

bool UnderProc(const std::string& path) { return path == "/proc" || path.rfind("/proc/", 0) == 0; }

// The ELF image in the regular file at path (opened without blocking);
// nothing for any other file and for one that cannot be read.
std::optional<ElfImage> ReadElfFile(const char* path) {
    const Descriptor fd(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (!fd.valid() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return ReadElfImage(fd.get());
}

}  // namespace

std::optional<ElfImage> ReadElfImage(int fd) {
    unsigned char ident[EI_NIDENT];
    if (!ReadAt(fd, ident, sizeof ident, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
    ElfImage image;
    image.elf_class = ident[EI_CLASS];
    image.byte_order = ident[EI_DATA];
    if (image.byte_order != kHostData) return image;
    if (image.elf_class == ELFCLASS64) ReadHeaders<Elf64_Ehdr, Elf64_Phdr>(fd, image);
    if (image.elf_class == ELFCLASS32) ReadHeaders<Elf32_Ehdr, Elf32_Phdr>(fd, image);
    return image;
}

bool IsForThisMachine(const ElfImage& image) {
    return image.elf_class == kHostClass && image.byte_order == kHostData && image.machine == kHostMachine;
}

std::optional<std::string> ProgramInterpreter(const std::string& path) {
    const std::optional<ElfImage> image = ReadElfFile(path.c_str());
    if (!image) return std::nullopt;
    return image->interpreter;
}

bool IsDynamicLoader(const std::string& path) {
    if (path.empty() || path.front() != '/' || UnderProc(path)) return false;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr || UnderProc(resolved)) return false;
    const std::optional<ElfImage> image = ReadElfFile(resolved);
    return image && IsForThisMachine(*image) && image->type == ET_DYN && !image->names_interpreter;
}

}  // namespace host
