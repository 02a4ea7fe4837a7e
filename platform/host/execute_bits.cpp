// The noexec flag from statvfs; the kind of file system from statfs, and
// for a FUSE file system its type in the mount table, found by the file's
// device number.
#include "execute_bits.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "mount_table.h"

namespace host {
namespace {

// Super-block magic numbers (statfs f_type) of the kernel's drivers for
// file systems without per-file modes.
constexpr std::array<unsigned long, 4> kModelessMagic = {
    0x4d44,      // msdos, vfat
    0x2011BAB0,  // exfat
    0x9660,      // iso9660
    0x5346544e,  // ntfs, ntfs3
};
constexpr unsigned long kFuseMagic = 0x65735546;
constexpr std::array<std::string_view, 5> kModelessFuseTypes = {"fuse.fuseiso", "fuse.fusefat", "fuseblk", "fuse.exfat",
                                                                "fuse.ntfs-3g"};

}  // namespace

bool OnNoexecMount(const std::string& path) {
    struct statvfs fs {};
    return statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC) != 0;
}

bool StoresExecuteBits(const std::string& path) {
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0) return true;
    const auto magic = static_cast<unsigned long>(fs.f_type);
    if (std::find(kModelessMagic.begin(), kModelessMagic.end(), magic) != kModelessMagic.end()) return false;
    if (magic != kFuseMagic) return true;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return true;
    const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    const std::optional<std::vector<Mount>> mounts = ReadMountTable();
    if (!mounts) return true;
    for (const Mount& mount : *mounts)
        if (mount.device == device)
            return std::find(kModelessFuseTypes.begin(), kModelessFuseTypes.end(), mount.fstype) ==
                   kModelessFuseTypes.end();
    return true;
}

}  // namespace host
