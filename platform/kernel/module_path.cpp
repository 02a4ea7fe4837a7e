// GetModuleFileNameA: the executable's path in DOS form, through the host's
// drive mapping, in the ANSI code page, cut as Windows XP and later cut it.
#include <cerrno>
#include <cstring>

#include "api_guard.h"
#include "drive_map.h"
#include "host_text.h"
#include "winbase.h"

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) try {
    if (hModule != nullptr && hModule != GetModuleHandleA(nullptr)) {  // the executable is the only module with a file
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::optional<host::DriveMap> map = host::ExecutableDriveMap();
    if (!map) {  // the host cannot be asked: no path is better than a wrong one
        SetLastError(errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_TOO_MANY_OPEN_FILES);
        return 0;
    }
    const std::optional<std::string> host_dos = map->exe.empty() ? std::nullopt : host::HostToDos(*map, map->exe);
    if (!host_dos) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // The host's names are UTF-8; the "A" caller reads the ANSI code page.
    const std::string dos = kernel::AnsiFromHost(*host_dos);
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (dos.size() < nSize) {
        std::memcpy(lpFilename, dos.c_str(), dos.size() + 1);
        return static_cast<DWORD>(dos.size());
    }
    // Too long: the first nSize - 1 characters and a terminator.
    std::memcpy(lpFilename, dos.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<DWORD>(0); }
