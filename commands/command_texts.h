// The fixed texts and names of the commands. They are in the code, not in
// the resource set, as the not-found and explorer messages always were.
#ifndef COMMANDS_COMMAND_TEXTS_H
#define COMMANDS_COMMAND_TEXTS_H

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

// A program or folder that is there but could not be started or opened:
// the first placeholder takes the path handed to the shell (for Browse, the
// folder), the second the reason (ShellFailureReason).
inline constexpr char kInstallerFailedFormat[] = "The installer \"%s\" could not be started: %s.";
inline constexpr char kUpgradeFailedFormat[] = "The upgrade program \"%s\" could not be started: %s.";
inline constexpr char kBrowseFailedFormat[] = "The folder \"%s\" could not be opened: %s.";

#endif
