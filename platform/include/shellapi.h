// The shell: starting a program or opening a document or folder by its DOS
// path (ShellExecuteA). The show commands (SW_SHOWNORMAL ...) and the help
// engine (WinHelpA, implemented by the shell) are in winuser.h.
#ifndef SHELLAPI_H
#define SHELLAPI_H

#include "windef.h"

// ShellExecuteA's failure results (at most 32). ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND and ERROR_BAD_FORMAT (winbase.h) are results too.
#define SE_ERR_FNF             2
#define SE_ERR_PNF             3
#define SE_ERR_ACCESSDENIED    5
#define SE_ERR_OOM             8
#define SE_ERR_SHARE           26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT      28
#define SE_ERR_DDEFAIL         29
#define SE_ERR_DDEBUSY         30
#define SE_ERR_NOASSOC         31
#define SE_ERR_DLLNOTFOUND     32

extern "C" {

// Starts what lpFile names and returns at once, without waiting for it. The
// result, an HINSTANCE for history's sake, is above 32 when the start
// succeeded, else one of the codes above, also left in GetLastError
// (ERROR_FILE_NOT_FOUND ...). hwnd and nShowCmd are accepted and not used:
// the started program's window is the desktop's business. A started
// program runs detached (in its own session, no child of the caller, so it
// outlives it) and inherits no descriptor but the standard streams.
//
// lpFile is a DOS path in the layer's drive mapping: "D:\Setup", "D:" (the
// drive's root), "\Setup" (from the root of the medium that holds the
// executable, so that an empty launcher base on a network share still
// names the share's medium), "\\srv\share\x", or relative to lpDirectory
// (else the process's current folder). Every name is looked up ignoring
// letter case (a medium's SETUP may be stored as setup or Setup).
// lpDirectory, where given, is also the program's working folder.
// lpParameters, where given, is split at blanks into further arguments,
// a pair of double quotes keeping blanks within one argument. All three
// are text in the ANSI code page; the host's names and arguments are
// UTF-8.
//
// lpVerb NULL, "" or "open" (the default verb):
// - Only a regular file is looked into (opened without blocking); a
//   device, FIFO or socket is no program: ERROR_BAD_FORMAT.
// - A file whose content starts with "#!" or is an ELF image is a program.
//   Nothing on a noexec mount is run: SE_ERR_ACCESSDENIED, scripts
//   included. Elsewhere a program is started directly, with the argument
//   vector {path, parameters...}, when the file may be executed (an
//   execute bit in its modes that access() grants us). One that may not
//   is refused with SE_ERR_ACCESSDENIED where the file system keeps
//   execute bits (their owner withheld them; root too needs one), as the
//   kernel refuses it. Only on a medium that stores no execute bits (FAT,
//   exFAT, NTFS, ISO 9660 without Rock Ridge, and their FUSE drivers) is
//   such a program run otherwise: a script through the interpreter its
//   "#!" line names, {interpreter, [its one argument], path,
//   parameters...}; an ELF image for this machine through the program
//   interpreter its header names (PT_INTERP), {loader, path,
//   parameters...}, where that is a real dynamic loader (an absolute path
//   outside /proc to a regular ELF shared object of this machine that
//   names no interpreter itself), else SE_ERR_ACCESSDENIED. No other file
//   is ever run.
// - A program made for another machine (another ELF class, byte order or
//   machine) that cannot be run gives ERROR_BAD_FORMAT with the last error
//   ERROR_BAD_EXE_FORMAT: on exec's ENOEXEC or ENOENT (a 32-bit program
//   without a 32-bit loader), and at once where it would need its loader.
// - Any other file, and a folder, is a document: it goes to the desktop's
//   default opener, {xdg-open, path}; SE_ERR_NOASSOC when there is no
//   xdg-open on PATH. The opener picks a program by the document's kind,
//   which a file's extension tells: a file whose name has no extension (a
//   text file or a script without "#!" named Setup) has no association and
//   gives SE_ERR_NOASSOC, as on Windows.
// - An extension-less last name that names nothing ("Setup") also finds
//   the one script beside it with that name and the extension ".sh", in
//   any letter case ("setup.sh"): on this platform ".sh" is what ".bat" is
//   to a Windows shell, the one extension a program's name may leave out.
//   Where several match, the first in byte order is taken.
// - Results: SE_ERR_FNF for a missing file and for a NULL or empty lpFile,
//   SE_ERR_PNF for a missing drive, share or folder on the way (lpDirectory
//   too), SE_ERR_ACCESSDENIED when permission is refused, ERROR_BAD_FORMAT
//   for a present program the system cannot run (not a valid image, or its
//   loader or "#!" interpreter missing: the program is there, so this is
//   never "not found"), SE_ERR_OOM when the system lacks memory or
//   processes, SE_ERR_SHARE for a program file open for writing,
//   SE_ERR_NOASSOC for no opener, 0 for any other failure of the system
//   (with ERROR_TOO_MANY_OPEN_FILES where the process may open no more
//   files).
//
// lpVerb "explore": opens the folder lpFile names ("D:" is the drive's
// root; empty text is the root of the medium that holds the executable,
// as "\" is) with {xdg-open, folder}. SE_ERR_FNF only when there is no
// xdg-open on PATH (no file manager to show the folder); a missing folder,
// or a path that names a file, gives SE_ERR_PNF; a folder on the way that
// may not be searched, SE_ERR_ACCESSDENIED.
//
// Any other verb: SE_ERR_NOASSOC.
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpVerb, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                               INT nShowCmd);

}  // extern "C"

#endif
