// The host's mount table: which file system is mounted where, as the
// kernel lists it in /proc/self/mountinfo.
#ifndef HOST_MOUNT_TABLE_H
#define HOST_MOUNT_TABLE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Mount {
    std::string root;         // the folder of the file system that is mounted ("/" for the whole of it)
    std::string mount_point;  // where it is mounted, absolute
    std::string fstype;       // "ext4", "iso9660", "nfs4", "fuse.sshfs" ...
    std::string source;       // "/dev/sr0", "server:/export", "//server/share" ...
    std::string device;       // the file system's device number as "major:minor" ("8:1"), as stat's st_dev
};

// Parses the text of a mountinfo file, one mount a line, in the kernel's
// order (a later mount on the same point lies on top of an earlier one).
// The octal escapes the kernel writes for space, tab, line feed and
// backslash (\040 \011 \012 \134) are decoded. Lines that do not have the
// mountinfo shape are skipped.
std::vector<Mount> ParseMountInfo(std::string_view text);

// The calling process's mount table: empty where the system has none to
// show (no /proc); nothing, with errno set (EMFILE, ENFILE, ENOMEM ...),
// when it is there but cannot be read now.
std::optional<std::vector<Mount>> ReadMountTable();

}  // namespace host

#endif
