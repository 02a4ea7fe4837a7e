// Fuzzes the host file system's DOS form: a mount table in mountinfo
// text, a WINLAYER_DRIVES setting, the executable's path and the names on
// a table file system come from the input; both drive tables (computed
// and declared) are built, and paths are converted both ways.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "drive_map.h"
#include "file_probe.h"
#include "mount_table.h"

namespace {

// A file system of the given files and the folders above them.
class TableFileSystem final : public host::FileSystemProbe {
public:
    // Each file's parents are added by cutting at the last slash until one character is left; the
    // max keeps a slash at index 0, so "/a/b" gives "/a" and then "/".
    explicit TableFileSystem(const std::vector<std::string>& files) : files_(files.begin(), files.end()) {
        folders_.insert("/");
        for (std::string path : files_) {
            while (path.size() > 1) {
                path = path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
                folders_.insert(path);
            }
        }
    }
    // Folders are checked first, so a path that is both a listed file and the parent of another
    // file counts as a Directory.
    host::EntryKind Kind(const std::string& path) const override {
        if (folders_.count(path)) return host::EntryKind::Directory;
        return files_.count(path) ? host::EntryKind::File : host::EntryKind::Missing;
    }
    // An unknown folder fails. Otherwise names holds the direct children from both sets: each path
    // that starts with the folder plus a slash and has no later slash. For "/a", the path "/a/b"
    // gives "b" and "/a/b/c" gives nothing.
    bool List(const std::string& folder, std::vector<std::string>& names) const override {
        if (!folders_.count(folder)) return false;
        names.clear();
        const std::string prefix = folder == "/" ? "/" : folder + "/";
        for (const auto* set : {&files_, &folders_}) {
            for (const std::string& p : *set) {
                if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0 &&
                    p.find('/', prefix.size()) == std::string::npos)
                    names.push_back(p.substr(prefix.size()));
            }
        }
        return true;
    }

private:
    std::set<std::string> files_, folders_;
};

// Every generated path begins with a slash; an empty draw gives "/" itself.
std::string Absolute(FuzzedDataProvider& input, std::size_t max) { return "/" + input.ConsumeRandomLengthString(max); }

// A host path's DOS form is converted back only when the forward conversion succeeded; the raw DOS
// string is tried on its own against the current folder.
void Convert(const host::DriveMap& map, const std::string& exe, const std::vector<std::string>& host_paths,
             const std::string& dos, const std::string& current, const TableFileSystem& fs) {
    for (const std::string& p : host_paths) {
        if (auto d = host::HostToDos(map, p)) host::DosToHost(map, *d, current, fs);
    }
    host::HostToDos(map, exe);
    host::DosToHost(map, dos, current, fs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string mountinfo = input.ConsumeRandomLengthString(4096);
    const std::string setting = input.ConsumeRandomLengthString(256);
    const std::string exe = Absolute(input, 128);
    const std::string dos = input.ConsumeRandomLengthString(128);
    const std::string current = Absolute(input, 64);
    // The executable is always one of the table's files, and at most seven more follow it.
    std::vector<std::string> files = {exe};
    while (input.remaining_bytes() > 0 && files.size() < 8) files.push_back(Absolute(input, 64));
    const TableFileSystem fs(files);

    const std::vector<host::Mount> mounts = host::ParseMountInfo(mountinfo);
    Convert(host::BuildDriveMap(mounts, exe, fs), exe, files, dos, current, fs);
    // The declared map is built and tried only when the setting parses.
    if (auto drives = host::ParseDriveSetting(setting)) {
        Convert(host::DeclaredDriveMap(*drives, mounts, exe), exe, files, dos, current, fs);
    }
    return 0;
}
