// What the file system holding a file says about running it: whether it
// is mounted noexec, and whether it stores execute bits at all.
#ifndef HOST_EXECUTE_BITS_H
#define HOST_EXECUTE_BITS_H

#include <string>

namespace host {

// Whether the file system holding path is mounted noexec: nothing on it
// may be run or mapped for execution, not even by a dynamic loader or an
// interpreter. False when that cannot be told.
bool OnNoexecMount(const std::string& path);

// Whether the file system holding path keeps each file's execute bits, so
// that a file without them is one its owner may not have run. False for
// the file systems of media that store no modes and show every file with
// the same synthetic ones: FAT and exFAT, ISO 9660 (whose Rock Ridge
// modes, where a disc has them, are not told apart here), NTFS, and the
// FUSE drivers of those (fuseiso, fusefat, fuseblk). True for every other
// file system and when the question cannot be answered.
bool StoresExecuteBits(const std::string& path);

}  // namespace host

#endif
