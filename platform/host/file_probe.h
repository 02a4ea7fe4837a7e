// What the path conversions ask of the host file system, behind an
// interface so that tests can answer from a table.
#ifndef HOST_FILE_PROBE_H
#define HOST_FILE_PROBE_H

#include <string>
#include <vector>

namespace host {

enum class EntryKind {
    Missing,  // nothing of that name
    File,     // a regular file
    Directory,
    Other,         // a device, socket, pipe ...
    AccessDenied,  // a folder on the way may not be searched
};

class FileSystemProbe {
public:
    virtual ~FileSystemProbe() = default;
    // The kind of the entry at an absolute host path, symbolic links followed.
    virtual EntryKind Kind(const std::string& path) const = 0;
    // The names in a folder (without "." and ".."), in no particular order.
    // False when the folder cannot be read.
    virtual bool List(const std::string& folder, std::vector<std::string>& names) const = 0;
};

// The real file system (stat and readdir).
class HostFileSystem final : public FileSystemProbe {
public:
    EntryKind Kind(const std::string& path) const override;
    bool List(const std::string& folder, std::vector<std::string>& names) const override;
};

}  // namespace host

#endif
