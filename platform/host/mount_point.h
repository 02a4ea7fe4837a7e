// The mount that holds a path, asked of the path's own folders instead of
// the whole mount table: the kernel marks the root of every mount
// (statx's STATX_ATTR_MOUNT_ROOT, Linux 5.8 and later), so a walk up from
// the path finds the nearest one in a few calls, where the table costs the
// kernel a line for every mount of the system.
#ifndef HOST_MOUNT_POINT_H
#define HOST_MOUNT_POINT_H

#include <optional>
#include <string>

namespace host {

// The mount point of the visible mount holding `path` (an absolute path
// without symbolic links, "." or "..", as the kernel names a mapped file),
// the path itself where something is mounted on it. Nothing where the
// answer would not be the whole story or cannot be had:
// - the mount is of a file system that may be a network share (nfs, cifs,
//   smb) or whose kind only the mount table tells (FUSE, sshfs among
//   those): its share name is in the table only;
// - the kernel does not mark mount roots, or a folder on the way cannot be
//   looked at.
std::optional<std::string> LocalMountPointHolding(const std::string& path);

}  // namespace host

#endif
