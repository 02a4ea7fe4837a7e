// Starting a file by what it holds: an ELF image or a "#!" script is run,
// a document with an extension is opened by the desktop's opener. Exec's
// errors map to the shell's results in one table.
#include "program_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "descriptor.h"
#include "elf_image.h"
#include "execute_bits.h"
#include "program_head.h"
#include "shellapi.h"

namespace shell {
namespace {

host::Spawner*& SpawnerOverride() {
    static host::Spawner* spawner = nullptr;
    return spawner;
}

host::Spawner& CurrentSpawner() {
    static host::ProcessSpawner real;
    return SpawnerOverride() != nullptr ? *SpawnerOverride() : real;
}

ExecuteBitsQuery& ExecuteBitsOverride() {
    static ExecuteBitsQuery query = nullptr;
    return query;
}

bool StoresExecuteBits(const std::string& path) {
    return ExecuteBitsOverride() != nullptr ? ExecuteBitsOverride()(path) : host::StoresExecuteBits(path);
}

// What the system's errno for a file that exists means as a shell result.
Outcome OutcomeOfErrno(int error) {
    struct Entry {
        int error;
        int result;
        DWORD last_error;
    };
    static constexpr std::array<Entry, 13> kTable = {{
        // The file is there: its ELF loader or "#!" interpreter is not.
        {ENOENT, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
        {ENOTDIR, SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
        {EACCES, SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED},
        {EPERM, SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED},
        {ENOEXEC, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
        {ELIBBAD, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
        {ELOOP, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},  // "#!" interpreters nested too deep
        {ENOMEM, SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY},
        {E2BIG, SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY},
        {EAGAIN, SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY},
        {ETXTBSY, SE_ERR_SHARE, ERROR_SHARING_VIOLATION},
        // Out of descriptors: "out of memory or resources", as 0 reads.
        {EMFILE, 0, ERROR_TOO_MANY_OPEN_FILES},
        {ENFILE, 0, ERROR_TOO_MANY_OPEN_FILES},
    }};
    for (const Entry& entry : kTable)
        if (entry.error == error) return {entry.result, entry.last_error};
    return Failure(0);
}

// An ELF image that exec refused as no program (ENOEXEC), or whose loader
// is missing (ENOENT: a 32-bit image without a 32-bit loader), and that is
// made for another machine: the platform's "not a valid application".
constexpr Outcome kOtherMachine = {ERROR_BAD_FORMAT, ERROR_BAD_EXE_FORMAT};

Outcome Start(const std::vector<std::string>& argv, const std::string& folder,
              const std::optional<host::ElfImage>& image = std::nullopt) {
    const int error = CurrentSpawner().Spawn(argv, folder);
    if (error == 0) return {kStarted, ERROR_SUCCESS};
    if ((error == ENOEXEC || error == ENOENT) && image && !host::IsForThisMachine(*image)) return kOtherMachine;
    return OutcomeOfErrno(error);
}

std::optional<std::string> Opener() {
    const char* path = std::getenv("PATH");
    return host::FindProgram("xdg-open", path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
}

// Whether exec may run the file itself. access() alone is not enough: a
// FUSE file system (a disc image under fuseiso) answers every access check
// with yes, yet exec still needs an execute bit in the file's modes (root
// too needs one). access() refuses on a noexec mount.
bool MayExecute(const std::string& path, const struct stat& st) {
    return (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 && access(path.c_str(), X_OK) == 0;
}

// Whether the last name of path has an extension: a dot in the name
// itself (a dot in a folder's name does not count).
bool HasExtension(const std::string& path) { return path.find('.', path.rfind('/') + 1) != std::string::npos; }

std::vector<std::string> Concat(std::vector<std::string> head, const std::string& path,
                                const std::vector<std::string>& params) {
    head.push_back(path);
    head.insert(head.end(), params.begin(), params.end());
    return head;
}

// A document, or a folder: the desktop's opener shows it.
Outcome OpenDocument(const std::string& path, bool folder_itself, const std::string& folder) {
    // The opener picks a program by the document's kind, which the name's
    // extension tells; a name without one (a text file named Setup) has no
    // association, as on the platform.
    if (!folder_itself && !HasExtension(path)) return Failure(SE_ERR_NOASSOC);
    const std::optional<std::string> opener = Opener();
    if (!opener) return Failure(SE_ERR_NOASSOC);
    return Start({*opener, path}, folder);
}

// What was read of a regular file: its head and, for an ELF image, its
// header. Opened without blocking and checked again once open, so that
// nothing but a regular file is ever read.
struct Contents {
    int error = 0;  // errno of a failed open or read
    std::string head;
    std::optional<host::ElfImage> image;
};

Contents Read(const std::string& path) {
    Contents contents;
    const host::Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        contents.error = errno;
        return contents;
    }
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        contents.error = ENOEXEC;  // it was swapped for something that is no file
    } else if (std::optional<std::string> head = ReadHead(fd.get())) {
        contents.head = std::move(*head);
        if (KindOfHead(contents.head) == HeadKind::Image) contents.image = host::ReadElfImage(fd.get());
    } else {
        contents.error = errno;
    }
    return contents;
}

}  // namespace

Outcome Failure(int result) {
    struct Entry {
        int result;
        DWORD last_error;
    };
    static constexpr std::array<Entry, 8> kLastErrors = {{
        {SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
        {SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
        {SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED},
        {SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY},
        {ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
        {SE_ERR_SHARE, ERROR_SHARING_VIOLATION},
        {SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
        {0, ERROR_NOT_ENOUGH_MEMORY},  // "out of memory or resources", as Windows words a 0 result
    }};
    for (const Entry& entry : kLastErrors)
        if (entry.result == result) return {result, entry.last_error};
    return {result, ERROR_INVALID_PARAMETER};
}

host::Spawner* SetSpawner(host::Spawner* spawner) {
    host::Spawner* previous = SpawnerOverride();
    SpawnerOverride() = spawner;
    return previous;
}

ExecuteBitsQuery SetExecuteBitsQuery(ExecuteBitsQuery query) {
    const ExecuteBitsQuery previous = ExecuteBitsOverride();
    ExecuteBitsOverride() = query;
    return previous;
}

Outcome OpenPath(const std::string& path, const std::vector<std::string>& params, const std::string& folder) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)  // gone since it was looked up
        return errno == ENOENT || errno == ELOOP ? Failure(SE_ERR_FNF) : OutcomeOfErrno(errno);
    if (S_ISDIR(st.st_mode)) return OpenDocument(path, true, folder);
    // A device, a FIFO or a socket is no program, and is never opened: a
    // FIFO would wait for a writer, a device could act on being opened.
    if (!S_ISREG(st.st_mode)) return Failure(ERROR_BAD_FORMAT);

    const bool may_execute = MayExecute(path, st);
    const Contents contents = Read(path);
    if (contents.error != 0) {
        // A file that may be run but not read (mode --x) is still a program.
        if ((contents.error == EACCES || contents.error == EPERM) && may_execute && !host::OnNoexecMount(path))
            return Start(Concat({}, path, params), folder);
        return OutcomeOfErrno(contents.error);
    }
    const HeadKind kind = KindOfHead(contents.head);
    if (kind == HeadKind::Other) return OpenDocument(path, false, folder);

    // A program. Nothing on a noexec mount is run, not even through an
    // interpreter or loader that lives elsewhere: the mount says so.
    if (host::OnNoexecMount(path)) return Failure(SE_ERR_ACCESSDENIED);
    if (may_execute) return Start(Concat({}, path, params), folder, contents.image);
    // Without an execute bit for us. Where the file system keeps the bits,
    // their owner withheld them: the kernel refuses, for root too, and so
    // do we. Only a medium that stores none (a Joliet-only disc, a FAT
    // stick) has its programs run through their interpreter or loader.
    if (StoresExecuteBits(path)) return Failure(SE_ERR_ACCESSDENIED);
    if (kind == HeadKind::Script) {
        std::vector<std::string> interpreter = SplitInterpreterLine(contents.head);
        if (interpreter.empty()) return Failure(ERROR_BAD_FORMAT);
        return Start(Concat(std::move(interpreter), path, params), folder);
    }
    if (!contents.image) return Failure(ERROR_BAD_FORMAT);  // cut short within its header
    if (!host::IsForThisMachine(*contents.image)) return kOtherMachine;
    // Its own loader runs it, handed the same argument vector; only a real
    // dynamic loader of this machine is taken. A static program or a
    // library names none: nothing can run it.
    const std::optional<std::string>& loader = contents.image->interpreter;
    if (!loader || !host::IsDynamicLoader(*loader)) return Failure(SE_ERR_ACCESSDENIED);
    return Start(Concat({*loader}, path, params), folder);
}

Outcome ExploreFolder(const std::string& folder) {
    const std::optional<std::string> opener = Opener();
    if (!opener) return Failure(SE_ERR_FNF);
    return Start({*opener, folder}, "");
}

}  // namespace shell
