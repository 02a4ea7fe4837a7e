// The fixed names of the commands, and their messages in U.S. English. The
// messages are in the code, as the not-found and explorer messages always
// were, and in the resource set too (res/resource.h names them), where each
// language has its own; CommandText picks.
#ifndef COMMANDS_COMMAND_TEXTS_H
#define COMMANDS_COMMAND_TEXTS_H

#include <afxwin.h>

// The class of the top-level window whose presence means KORVA is running.
inline constexpr char kProductWindowClass[] = "KORVA";

// Appended to the launcher base; every "Setup" in it becomes "Patch" for
// the upgrade program.
inline constexpr char kInstallerName[] = "\\Setup";
inline constexpr char kSetup[] = "Setup";
inline constexpr char kPatch[] = "Patch";

// The one placeholder takes the folder both programs were looked for in.
inline constexpr char kNotFoundFormat[] = "Installation file or upgrade file not found at \"%s\"";
inline constexpr char kExplorerNotFound[] = "Explorer not found";

// A program or folder that is there but could not be started or opened, or
// the file manager that could not be started to show the folder: the first
// placeholder takes the path handed to the shell (for Browse, the folder),
// the second the reason (ShellFailureReason).
inline constexpr char kInstallerFailedFormat[] = "The installer \"%s\" could not be started: %s.";
inline constexpr char kUpgradeFailedFormat[] = "The upgrade program \"%s\" could not be started: %s.";
inline constexpr char kBrowseFailedFormat[] = "The folder \"%s\" could not be opened: %s.";
inline constexpr char kFileManagerFailedFormat[] =
    "The file manager could not be started to open the folder \"%s\": %s.";

// The reason for a shell result the table of reasons does not hold; the
// placeholder takes the result.
inline constexpr char kOtherReasonFormat[] = "the shell reported error %d";

// String nID of the resource set, in the language the platform chooses for
// the user, where it has the same placeholders as pszDefault (its U.S.
// English text, in the same order); else pszDefault. So a translation that
// is missing or asks for other arguments never reaches Format.
CString CommandText(UINT nID, LPCTSTR pszDefault);

#endif
