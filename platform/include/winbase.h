// The kernel's services: the module and its resources, the module path,
// the error mode, the last error, version and code pages, and the string
// helpers a Win32 program expects. Failures report as Win32 does: NULL,
// FALSE or 0, with the reason in GetLastError.
#ifndef WINBASE_H
#define WINBASE_H

#include "windef.h"

// Resource types
#define RT_CURSOR       MAKEINTRESOURCEA(1)
#define RT_BITMAP       MAKEINTRESOURCEA(2)
#define RT_ICON         MAKEINTRESOURCEA(3)
#define RT_MENU         MAKEINTRESOURCEA(4)
#define RT_DIALOG       MAKEINTRESOURCEA(5)
#define RT_STRING       MAKEINTRESOURCEA(6)
#define RT_VERSION      MAKEINTRESOURCEA(16)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON   MAKEINTRESOURCEA(14)

// Error codes used by the layer
#define ERROR_SUCCESS                0L
#define ERROR_FILE_NOT_FOUND         2L
#define ERROR_PATH_NOT_FOUND         3L
#define ERROR_TOO_MANY_OPEN_FILES    4L
#define ERROR_ACCESS_DENIED          5L
#define ERROR_INVALID_HANDLE         6L
#define ERROR_NOT_ENOUGH_MEMORY      8L
#define ERROR_BAD_FORMAT             11L
#define ERROR_SHARING_VIOLATION      32L
#define ERROR_INVALID_PARAMETER      87L
#define ERROR_INSUFFICIENT_BUFFER    122L
#define ERROR_MOD_NOT_FOUND          126L
#define ERROR_BAD_EXE_FORMAT         193L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L
#define ERROR_INVALID_WINDOW_HANDLE  1400L
#define ERROR_NO_ASSOCIATION         1155L

// File attributes
#define INVALID_FILE_ATTRIBUTES  ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL    0x00000080

// Error mode
#define SEM_FAILCRITICALERRORS     0x0001
#define SEM_NOGPFAULTERRORBOX      0x0002
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004
#define SEM_NOOPENFILEERRORBOX     0x8000

// Code pages
#define CP_ACP   0
#define CP_OEMCP 1
#define CP_UTF8  65001

extern "C" {

// The process: a pseudo handle that names the calling process.
HANDLE WINAPI GetCurrentProcess(void);

// Memory the process will soon read: PrefetchVirtualMemory asks for the
// pages of each range (of the calling process, GetCurrentProcess()) to be
// read into memory from the file they map, without waiting for it; the
// ranges read what they read as before. Flags must be 0. FALSE with
// ERROR_INVALID_PARAMETER for another process, a flag or no range.
typedef struct _WIN32_MEMORY_RANGE_ENTRY {
    PVOID VirtualAddress;
    SIZE_T NumberOfBytes;
} WIN32_MEMORY_RANGE_ENTRY, *PWIN32_MEMORY_RANGE_ENTRY;
BOOL WINAPI PrefetchVirtualMemory(HANDLE hProcess, ULONG_PTR NumberOfEntries,
                                  PWIN32_MEMORY_RANGE_ENTRY VirtualAddresses, ULONG Flags);

// Modules. NULL names the executable itself, whose resources are the ones
// linked into it.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
// The executable's path in DOS form (D:\kits\disk1\launcher), in the ANSI
// code page: a letter of a host name that the page cannot hold is "?".
// Copies at most nSize - 1 characters and a terminator; a path that does
// not fit is cut, and the result is then nSize with
// ERROR_INSUFFICIENT_BUFFER. Returns the number of characters copied, 0 on
// failure.
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

// What the DOS path lpFileName names, in the layer's drive mapping (as
// ShellExecuteA maps it, names looked up ignoring letter case):
// FILE_ATTRIBUTE_DIRECTORY for a folder ("D:\" is the drive's root),
// FILE_ATTRIBUTE_NORMAL for anything else (no other attribute is told);
// INVALID_FILE_ATTRIBUTES where it names nothing, with
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND (a folder on the way is
// missing) or ERROR_ACCESS_DENIED (one may not be searched).
DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName);

// Resources, read from the module's compiled resource directory. Types and
// names are ordinals (MAKEINTRESOURCE), "#123", or strings compared without
// regard to case. FindResourceA takes the language-neutral resource, else
// the one in the user's UI language (GetUserDefaultUILanguage and any
// further languages the user named), else in its primary language with the
// default sublanguage, else with any sublanguage, else U.S. English, else
// English, else any language; FindResourceExA takes the exact language,
// else its primary language (neutral, then default sublanguage), else the
// neutral one. A malformed directory finds nothing.
// Resources stay valid as long as their module; FreeResource does nothing.
HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID WINAPI LockResource(HGLOBAL hResData);
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL WINAPI FreeResource(HGLOBAL hResData);
// String-table entries: copies at most cchBufferMax - 1 characters and a
// terminator; returns the count copied, 0 for a missing or empty string.
// LoadStringA converts to the ANSI code page and never cuts a double-byte
// character in half. LoadStringW with cchBufferMax 0 instead stores a
// read-only pointer to the text in the resource (not terminated) at
// *(LPCWSTR*)lpBuffer and returns its length.
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

// Errors
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD dwErrCode);
UINT WINAPI SetErrorMode(UINT uMode);
UINT WINAPI GetErrorMode(void);

// Version: the layer reports Windows 4.0 (low byte major, next byte minor).
DWORD WINAPI GetVersion(void);

// Code pages: the ANSI code page is 1252 unless the layer's setting, the
// environment variable WINLAYER_ACP read once, names another (932, 936, 949,
// 950 or 65001). CharNextA and CharPrevA step over a double-byte character,
// or under UTF-8 over a whole sequence, as one. The conversions support
// 1252, 437 (the OEM page beside 1252), UTF-8 and the four double-byte
// pages; dwFlags is not used. Unmappable characters become the default
// character ("?"), invalid UTF-8 becomes U+FFFD.
UINT WINAPI GetACP(void);
BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);
BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
LPSTR WINAPI CharNextA(LPCSTR lpsz);
LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent);
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar);

// String helpers
int WINAPI lstrlenA(LPCSTR lpString);
LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);

}  // extern "C"

#endif
