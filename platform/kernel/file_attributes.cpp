// GetFileAttributesA: whether a DOS path names a folder or a file, through
// the host's drive mapping.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "api_guard.h"
#include "drive_map.h"
#include "file_probe.h"
#include "host_text.h"
#include "winbase.h"

namespace {

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    // A working folder that getcwd cannot place in the 4096-byte buffer, or cannot read at all,
    // gives an empty string. DosToHost then receives that empty string as the current folder.
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

DWORD Fail(DWORD error) {
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
}

}  // namespace

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) try {
    if (lpFileName == nullptr || *lpFileName == '\0') return Fail(ERROR_PATH_NOT_FOUND);
    const std::optional<host::DriveMap> map = host::CurrentDriveMap();
    // errno is read straight after CurrentDriveMap fails. ENOMEM becomes the out-of-memory error;
    // any other failure is reported as too many open files.
    if (!map) return Fail(errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_TOO_MANY_OPEN_FILES);
    const host::HostFileSystem probe;
    // The ANSI name is turned into UTF-8 before mapping, because host names are UTF-8.
    const host::HostPath path = host::DosToHost(*map, kernel::HostFromAnsi(lpFileName), CurrentFolder(), probe);
    switch (path.status) {
    case host::PathStatus::Found: break;
    case host::PathStatus::FileNotFound: return Fail(ERROR_FILE_NOT_FOUND);
    case host::PathStatus::PathNotFound: return Fail(ERROR_PATH_NOT_FOUND);
    case host::PathStatus::AccessDenied: return Fail(ERROR_ACCESS_DENIED);
    }
    struct stat st {};
    if (stat(path.path.c_str(), &st) != 0)  // gone since it was looked up
        return Fail(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    // stat follows symbolic links, so a link to a folder reports the directory attribute. Every
    // object that is not a folder, a device included, reports FILE_ATTRIBUTE_NORMAL.
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<DWORD>(INVALID_FILE_ATTRIBUTES); }
