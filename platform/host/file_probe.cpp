// The real file system behind FileSystemProbe.
#include "file_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace host {

EntryKind HostFileSystem::Kind(const std::string& path) const {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return errno == EACCES ? EntryKind::AccessDenied : EntryKind::Missing;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
    return EntryKind::Other;
}

bool HostFileSystem::List(const std::string& folder, std::vector<std::string>& names) const {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Closed on every way out, also when a name cannot be stored (the
    // caller handles the allocation failure; the folder must not stay open).
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
    if (!dir) {
        close(fd);
        return false;
    }
    names.clear();
    while (const dirent* entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    return true;
}

}  // namespace host
