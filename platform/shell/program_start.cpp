// Starting a file by what it holds: an ELF image or a "#!" script is run,
// anything else is opened by the desktop's opener. The exec errors map to
// the shell's result codes in one table.
#include "program_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "elf_image.h"
#include "file_probe.h"
#include "shellapi.h"
#include "winbase.h"

namespace shell {
namespace {

host::Spawner*& Override() {
    static host::Spawner* spawner = nullptr;
    return spawner;
}

host::Spawner& CurrentSpawner() {
    static host::ProcessSpawner real;
    return Override() != nullptr ? *Override() : real;
}

// The errno of a failed start of a file that exists, as a shell result.
int ResultOfErrno(int error) {
    struct Entry {
        int error;
        int result;
    };
    static constexpr std::array<Entry, 11> kTable = {{
        {ENOENT, ERROR_BAD_FORMAT},  // the file is there: its ELF loader or "#!" interpreter is not
        {ENOTDIR, SE_ERR_PNF},
        {EACCES, SE_ERR_ACCESSDENIED},
        {EPERM, SE_ERR_ACCESSDENIED},
        {ENOEXEC, ERROR_BAD_FORMAT},
        {ELIBBAD, ERROR_BAD_FORMAT},
        {ELOOP, ERROR_BAD_FORMAT},  // "#!" interpreters nested too deep
        {ENOMEM, SE_ERR_OOM},
        {E2BIG, SE_ERR_OOM},
        {EAGAIN, SE_ERR_OOM},
        {ETXTBSY, SE_ERR_SHARE},
    }};
    for (const Entry& entry : kTable)
        if (entry.error == error) return entry.result;
    return 0;
}

int Start(const std::vector<std::string>& argv, const std::string& folder) {
    const int error = CurrentSpawner().Spawn(argv, folder);
    return error == 0 ? kStarted : ResultOfErrno(error);
}

std::optional<std::string> Opener() {
    const char* path = std::getenv("PATH");
    return host::FindProgram("xdg-open", path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
}

// The first bytes of a file, as many as the kernel reads for a "#!" line;
// nothing (with errno set) when it cannot be read.
std::optional<std::string> Head(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::string head(256, '\0');
    ssize_t n;
    while ((n = read(fd, head.data(), head.size())) < 0 && errno == EINTR) {
    }
    const int error = errno;
    close(fd);
    if (n < 0) {
        errno = error;
        return std::nullopt;
    }
    head.resize(static_cast<size_t>(n));
    return head;
}

// {interpreter, [argument]} of a "#!" line, split as the kernel splits it:
// the interpreter up to the first blank, the rest (trimmed) one argument.
std::vector<std::string> Interpreter(const std::string& head) {
    std::string line = head.substr(2, head.find('\n') - 2);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.erase(0, 1);
    while (!line.empty() && blank(line.back())) line.pop_back();
    std::vector<std::string> argv;
    size_t end = 0;
    while (end < line.size() && !blank(line[end])) ++end;
    if (end == 0) return argv;
    argv.push_back(line.substr(0, end));
    while (end < line.size() && blank(line[end])) ++end;
    if (end < line.size()) argv.push_back(line.substr(end));
    return argv;
}

// Whether the file system holding path is mounted noexec: nothing on it
// may be mapped for execution, not even by a dynamic loader.
bool OnNoexecMount(const std::string& path) {
    struct statvfs fs {};
    return statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC) != 0;
}

// Whether exec may run the file itself. access() alone is not enough: a
// FUSE file system (a disc image under fuseiso) answers every access check
// with yes, yet exec still needs an execute bit in the file's modes.
// access() refuses on a noexec mount.
bool MayExecute(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 &&
           access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> Concat(std::vector<std::string> head, const std::string& path,
                                const std::vector<std::string>& params) {
    head.push_back(path);
    head.insert(head.end(), params.begin(), params.end());
    return head;
}

// Whether the last name of path has an extension: a dot in the name
// itself (a dot in a folder's name does not count).
bool HasExtension(const std::string& path) { return path.find('.', path.rfind('/') + 1) != std::string::npos; }

}  // namespace

host::Spawner* SetSpawner(host::Spawner* spawner) {
    host::Spawner* previous = Override();
    Override() = spawner;
    return previous;
}

int OpenPath(const std::string& path, const std::vector<std::string>& params, const std::string& folder) {
    const bool is_folder = host::HostFileSystem{}.Kind(path) == host::EntryKind::Directory;
    const bool may_execute = !is_folder && MayExecute(path);
    const std::optional<std::string> head = is_folder ? std::string() : Head(path);
    if (!head) {  // an unreadable file can still be a program that may be run
        if (may_execute) return Start(Concat({}, path, params), folder);
        return errno == EACCES || errno == EPERM ? SE_ERR_ACCESSDENIED : 0;
    }
    const bool script = head->rfind("#!", 0) == 0;
    const bool image = head->rfind("\x7f" "ELF", 0) == 0;
    if ((script || image) && may_execute) return Start(Concat({}, path, params), folder);
    if (script) {
        std::vector<std::string> interpreter = Interpreter(*head);
        if (interpreter.empty()) return ERROR_BAD_FORMAT;
        return Start(Concat(std::move(interpreter), path, params), folder);
    }
    if (image) {
        // Readable but without exec permission where the mount allows
        // execution (a disc or stick that stores no modes): its own loader
        // runs it, handing it the same argument vector.
        if (OnNoexecMount(path)) return SE_ERR_ACCESSDENIED;
        std::optional<std::string> loader = host::ProgramInterpreter(path);
        if (!loader) return SE_ERR_ACCESSDENIED;  // a static program or a library: nothing can run it
        return Start(Concat({std::move(*loader)}, path, params), folder);
    }
    // A document goes to the program the desktop associates with its
    // kind, which is told by the name's extension; a name without one (a
    // text file named Setup) has no association, as on the platform.
    if (!is_folder && !HasExtension(path)) return SE_ERR_NOASSOC;
    const std::optional<std::string> opener = Opener();
    if (!opener) return SE_ERR_NOASSOC;
    return Start({*opener, path}, folder);
}

int ExploreFolder(const std::string& folder) {
    const std::optional<std::string> opener = Opener();
    if (!opener) return SE_ERR_FNF;
    return Start({*opener, folder}, "");
}

}  // namespace shell
