// Reading the ELF header and the PT_INTERP program header, for 32- and
// 64-bit images, and judging a program interpreter.
#include "elf_image.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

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

// Where the C library of this machine and ABI has its dynamic loader, as
// programs made for them name it.
#if defined(__x86_64__) && defined(__LP64__)
constexpr const char* kStandardLoaders[] = {"/lib64/ld-linux-x86-64.so.2"};
#elif defined(__x86_64__)
constexpr const char* kStandardLoaders[] = {"/libx32/ld-linux-x32.so.2"};
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr const char* kStandardLoaders[] = {"/lib/ld-linux-aarch64_be.so.1"};
#elif defined(__aarch64__)
constexpr const char* kStandardLoaders[] = {"/lib/ld-linux-aarch64.so.1"};
#elif defined(__i386__)
constexpr const char* kStandardLoaders[] = {"/lib/ld-linux.so.2"};
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
constexpr const char* kStandardLoaders[] = {"/lib/ld-linux-armhf.so.3"};
#elif defined(__arm__)
constexpr const char* kStandardLoaders[] = {"/lib/ld-linux.so.3"};
#elif defined(__riscv) && defined(__riscv_float_abi_double)
constexpr const char* kStandardLoaders[] = {"/lib/ld-linux-riscv64-lp64d.so.1"};
#elif defined(__riscv)
constexpr const char* kStandardLoaders[] = {"/lib/ld-linux-riscv64-lp64.so.1"};
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char* kStandardLoaders[] = {"/lib64/ld64.so.2"};
#elif defined(__powerpc64__)
constexpr const char* kStandardLoaders[] = {"/lib64/ld64.so.1"};
#elif defined(__s390x__)
constexpr const char* kStandardLoaders[] = {"/lib/ld64.so.1"};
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

// The program interpreter this process was started with: the PT_INTERP
// of its own image, as the kernel read it (none for a static program).
std::string OwnInterpreter() {
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& program = info->dlpi_phdr[i];
                if (program.p_type != PT_INTERP) continue;
                const char* path = reinterpret_cast<const char*>(info->dlpi_addr + program.p_vaddr);
                *static_cast<std::string*>(data) = std::string(path, strnlen(path, program.p_memsz));
            }
            return 1;  // the first object is the program itself
        },
        &found);
    return found;
}

// Whether `path` (and `resolved`, where it leads) is one of the loaders
// this host runs its own programs with: the one this process was started
// with, or a standard one of this machine and ABI; a copy elsewhere, or
// another file that looks like one, is not.
bool IsHostLoader(const std::string& path, const char* resolved) {
    static const std::string own = OwnInterpreter();
    std::string candidates[std::size(kStandardLoaders) + 1];
    std::size_t n = 0;
    if (!own.empty()) candidates[n++] = own;
    for (const char* standard : kStandardLoaders) candidates[n++] = standard;
    for (std::size_t i = 0; i < n; ++i) {
        if (path == candidates[i]) return true;
        char real[PATH_MAX];
        if (realpath(candidates[i].c_str(), real) != nullptr && std::strcmp(real, resolved) == 0) return true;
    }
    return false;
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
    if (!IsHostLoader(path, resolved)) return false;
    const std::optional<ElfImage> image = ReadElfFile(resolved);
    return image && IsForThisMachine(*image) && image->type == ET_DYN && !image->names_interpreter;
}

}  // namespace host
