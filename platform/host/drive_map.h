// The host file system in DOS form: which host folder each drive letter and
// network share stands for, and the conversions of paths both ways. The
// builders and conversions are pure functions of a mount table, the
// executable's path and a file-system probe; CurrentDriveMap() feeds them
// from the running system.
//
// The computed table:
// - The medium is the volume holding the executable. Its root is the mount
//   point that holds the executable or, nearer to the executable, the
//   nearest folder on the way up that holds an autostart file (autorun.inf,
//   autorun, autorun.sh or .autorun, in any letter case), so that a medium
//   copied into a folder keeps working.
// - C: is the root file system "/", so that every local host path has a DOS
//   form. D: is the medium's root when that root is not "/".
// - A network file system (nfs, nfs4, cifs, smb3, smbfs, sshfs) is the share
//   \\host\share: an nfs source "host:/a/b" is \\host\a\b, a cifs source
//   "//host/share" is \\host\share, an sshfs source "user@host:/a" is
//   \\host\a. A source that names no share (nfs4 "host:/") has no UNC form;
//   such a mount counts as local. A medium on a network file system gets no
//   drive letter: the executable's path is a UNC path.
// The setting WINLAYER_DRIVES ("D:=/media/cdrom;E:=/mnt/x") declares the
// drive letters instead (unset or empty: computed); the network shares stay
// as computed.
//
// Names compare ASCII-case-insensitively; bytes are passed through unchanged
// (no code-page conversion).
#ifndef HOST_DRIVE_MAP_H
#define HOST_DRIVE_MAP_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_probe.h"
#include "mount_table.h"

namespace host {

// One root of the DOS name space.
struct DosRoot {
    std::string dos;   // "C:", "D:" (upper case) or "\\server\share"
    std::string host;  // the absolute host folder it stands for, no trailing "/" (but "/" itself)
};

struct DriveMap {
    std::vector<DosRoot> roots;
    // The host folder a DOS path that starts with a single backslash starts
    // from (the root of "the current drive"): the medium's root, also where
    // the medium is a network share (\Setup of a launcher at
    // \\srv\share\kit\launcher, beside \\srv\share\kit\autorun.inf, is
    // \\srv\share\kit\Setup). Empty when the executable is on no root.
    std::string medium;
    // The executable's host path that CurrentDriveMap() read to make the
    // map; empty where it could not be read (and from the builders).
    std::string exe;
};

// The computed table for an executable at the absolute host path exe.
DriveMap BuildDriveMap(const std::vector<Mount>& mounts, const std::string& exe, const FileSystemProbe& probe);

// Parses the WINLAYER_DRIVES setting: entries "L:=/absolute/folder" joined
// by ";". Nothing when any entry is malformed or a letter repeats.
std::optional<std::vector<DosRoot>> ParseDriveSetting(std::string_view setting);

// The table with declared drive letters; the medium is the root that holds
// the executable.
DriveMap DeclaredDriveMap(std::vector<DosRoot> drives, const std::vector<Mount>& mounts, const std::string& exe);

// The running process's table, read afresh on every call (a disc may have
// been mounted meanwhile): WINLAYER_DRIVES where it is set and well formed
// (a malformed setting is reported with one line on stderr and ignored),
// else the computed table. Declared folders are resolved (symbolic links).
// Nothing, with errno set (EMFILE, ENFILE, ENOMEM), when the host cannot
// be asked: a process that may open no more files cannot read its mount
// table nor its executable's mapping, and a table made without them would
// name the wrong drive.
std::optional<DriveMap> CurrentDriveMap();

// The table as far as the executable's own DOS path goes, read in a few
// calls: HostToDos(map, map.exe) is what CurrentDriveMap() gives for it,
// but the table may lack the shares that do not hold the executable. The
// mount holding the executable is found from its folders
// (mount_point.h); where they cannot tell (a share, FUSE, an older kernel)
// and where WINLAYER_DRIVES is set, it is CurrentDriveMap(). Nothing, with
// errno set, where the executable's path cannot be read for want of
// descriptors or memory.
std::optional<DriveMap> ExecutableDriveMap();

// The DOS form of an absolute host path: the root with the longest host
// folder holding it, then the rest with "\" between names ("D:\kits\disk1",
// "C:\", "\\srv\share\a"). A backslash within a name, which could not be
// told from a separator, is written as "?" (as the platform writes a
// character its code page cannot hold): the form names the drive and the
// folders rightly but does not lead back to such a name. Nothing when no
// root holds the path.
std::optional<std::string> HostToDos(const DriveMap& map, std::string_view host_path);

enum class PathStatus {
    Found,
    FileNotFound,  // every folder exists, the last name does not
    PathNotFound,  // no such drive or share, or a folder on the way is missing or no folder
    AccessDenied,  // a folder on the way may not be searched or read
};

struct HostPath {
    PathStatus status;
    // Found: the host path, each name in its letter case on the file
    // system. FileNotFound: the host folder and the missing name as given.
    std::string path;
};

// The host path of a DOS path; "\" and "/" both separate names.
// - "D:\Setup", "D:Setup": on drive D (there is no current folder per
//   drive: a drive-relative path starts from the drive's root); "D:" alone
//   and "D:\" are the drive's root.
// - "\\srv\share\rest": on that network share.
// - "\Setup": from the medium's root (DriveMap::medium).
// - "Setup", "kit\Setup": from current_folder (an absolute host folder).
// "." is skipped and ".." goes up, never above the root. Each name is
// looked up on the file system: its exact spelling first, else the entry
// that equals it ignoring ASCII case (the first in byte order where
// several do). An entry that leads nowhere (a dangling symbolic link) is
// not found. An empty path is current_folder.
HostPath DosToHost(const DriveMap& map, std::string_view dos_path, const std::string& current_folder,
                   const FileSystemProbe& probe);

// Whether two names are equal ignoring ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace host

#endif
