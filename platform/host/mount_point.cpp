#include "mount_point.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/stat.h>

// Linux 5.8's value, for the headers of systems older than it.
#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace host {
namespace {

// Super-block magic numbers (statfs f_type) of the file systems whose
// mounts may name a share, and of FUSE, behind which any of them may be.
bool MayBeShare(const std::string& path) {
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul) {
    case 0x6969ul:      // nfs, nfs4
    case 0x517Bul:      // smbfs
    case 0xFF534D42ul:  // cifs
    case 0xFE534D42ul:  // smb3
    case 0x65735546ul:  // FUSE
        return true;
    default: return false;
    }
}

// Whether the path is the root of a mount; nothing where the kernel does
// not say. Through the system call: the C library of older systems has no
// wrapper for it.
std::optional<bool> IsMountRoot(const std::string& path) {
    struct statx sx {};
    if (syscall(SYS_statx, AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, 0u,
                &sx) != 0)
        return std::nullopt;
    if ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0) return std::nullopt;
    return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

}  // namespace

std::optional<std::string> LocalMountPointHolding(const std::string& path) {
    if (path.empty() || path.front() != '/' || MayBeShare(path)) return std::nullopt;
    std::string at = path;
    for (;;) {
        if (at == "/") return at;
        const std::optional<bool> root = IsMountRoot(at);
        if (!root) return std::nullopt;
        if (*root) return at;
        const std::size_t slash = at.rfind('/');
        at = slash == 0 ? "/" : at.substr(0, slash);
    }
}

}  // namespace host
