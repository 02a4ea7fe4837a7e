// Building the DOS name space from the mount table, and converting paths
// between host and DOS form.
#include "drive_map.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "exe_path.h"
#include "mount_point.h"

namespace host {
namespace {

// What stands in the DOS form for a character of a host name that a DOS
// name cannot hold (a backslash), as the platform's ANSI functions write
// its default character for one the code page lacks.
constexpr char kUnrepresentable = '?';

constexpr std::array<std::string_view, 4> kAutostartNames = {"autorun.inf", "autorun", "autorun.sh", ".autorun"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the folder holds the path (component-wise: /media/cd holds
// /media/cd/x, not /media/cdrom).
bool Holds(std::string_view folder, std::string_view path) {
    if (folder == "/") return !path.empty() && path.front() == '/';
    return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, std::string_view name) {
    return (folder == "/" ? "/" : folder + "/") + std::string(name);
}

std::vector<std::string> SplitNames(std::string_view text, std::string_view separators) {
    std::vector<std::string> names;
    size_t i = 0;
    while (i <= text.size()) {
        const size_t end = std::min(text.find_first_of(separators, i), text.size());
        if (end > i) names.emplace_back(text.substr(i, end - i));
        i = end + 1;
    }
    return names;
}

bool IsNetworkType(std::string_view fstype) {
    static constexpr std::array<std::string_view, 7> kTypes = {"nfs",   "nfs4",  "cifs",      "smb3",
                                                               "smbfs", "sshfs", "fuse.sshfs"};
    return std::find(kTypes.begin(), kTypes.end(), fstype) != kTypes.end();
}

// \\host\share\... of a network mount, from its source and the folder of
// the export that is mounted; nothing where the source names no share.
std::optional<std::string> UncOf(const Mount& mount) {
    std::string server;
    std::string remote;
    if (mount.source.rfind("//", 0) == 0) {  // cifs: //host/share/sub
        const size_t slash = mount.source.find('/', 2);
        server = mount.source.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        remote = slash == std::string::npos ? "" : mount.source.substr(slash);
    } else {  // nfs, sshfs: [user@]host:/path
        const size_t colon = mount.source.find(':');
        if (colon == std::string::npos) return std::nullopt;
        server = mount.source.substr(0, colon);
        remote = mount.source.substr(colon + 1);
        if (const size_t at = server.rfind('@'); at != std::string::npos) server.erase(0, at + 1);
    }
    std::vector<std::string> names = SplitNames(remote, "/");
    for (std::string& name : SplitNames(mount.root, "/")) names.push_back(std::move(name));
    if (server.empty() || names.empty()) return std::nullopt;
    std::string unc = "\\\\" + server;
    for (const std::string& name : names) unc += "\\" + name;
    return unc;
}

// The mounts that are visible: the last one on each mount point.
std::vector<Mount> VisibleMounts(const std::vector<Mount>& mounts) {
    std::map<std::string, Mount> top;
    for (const Mount& mount : mounts) top[mount.mount_point] = mount;
    std::vector<Mount> visible;
    for (auto& [point, mount] : top) visible.push_back(mount);
    return visible;
}

// The visible mount that holds the path: the one with the longest mount point.
const Mount* MountHolding(const std::vector<Mount>& visible, std::string_view path) {
    const Mount* best = nullptr;
    for (const Mount& mount : visible)
        if (Holds(mount.mount_point, path) && (best == nullptr || mount.mount_point.size() > best->mount_point.size()))
            best = &mount;
    return best;
}

void AddShares(const std::vector<Mount>& visible, std::vector<DosRoot>& roots) {
    for (const Mount& mount : visible)
        if (IsNetworkType(mount.fstype))
            if (std::optional<std::string> unc = UncOf(mount)) roots.push_back(DosRoot{*unc, mount.mount_point});
}

bool HoldsAutostartFile(const std::string& folder, const FileSystemProbe& probe) {
    std::vector<std::string> names;
    if (!probe.List(folder, names)) return false;
    for (const std::string& name : names)
        for (std::string_view autostart : kAutostartNames)
            if (EqualsIgnoringCase(name, autostart) && probe.Kind(Join(folder, name)) == EntryKind::File) return true;
    return false;
}

// The medium's root: the nearest folder from the executable's own up to
// the mount point that holds an autostart file, else the mount point.
std::string MediumRoot(const std::string& exe, const std::string& mount_point, const FileSystemProbe& probe) {
    std::string folder = Parent(exe);
    for (;;) {
        if (HoldsAutostartFile(folder, probe)) return folder;
        if (folder == mount_point || folder == "/") return mount_point;
        folder = Parent(folder);
    }
}

const DosRoot* RootHolding(const DriveMap& map, std::string_view host_path) {
    const DosRoot* best = nullptr;
    for (const DosRoot& root : map.roots)
        if (Holds(root.host, host_path) && (best == nullptr || root.host.size() > best->host.size())) best = &root;
    return best;
}

std::string TrimTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

DriveMap BuildDriveMap(const std::vector<Mount>& mounts, const std::string& exe, const FileSystemProbe& probe) {
    std::vector<Mount> visible = VisibleMounts(mounts);
    if (MountHolding(visible, "/") == nullptr) visible.push_back(Mount{"/", "/", "", "", ""});  // no table: one volume
    const Mount& root_fs = *MountHolding(visible, "/");

    DriveMap map;
    if (!IsNetworkType(root_fs.fstype) || !UncOf(root_fs)) map.roots.push_back(DosRoot{"C:", "/"});
    AddShares(visible, map.roots);
    const Mount* home = MountHolding(visible, exe);
    if (home == nullptr) return map;  // no executable path: no medium
    map.medium = MediumRoot(exe, home->mount_point, probe);
    const bool on_share = IsNetworkType(home->fstype) && UncOf(*home);
    if (!on_share && map.medium != "/") map.roots.push_back(DosRoot{"D:", map.medium});
    return map;
}

std::optional<std::vector<DosRoot>> ParseDriveSetting(std::string_view setting) {
    std::vector<DosRoot> drives;
    for (const std::string& entry : SplitNames(setting, ";")) {
        if (entry.size() < 4 || !IsLetter(entry[0]) || entry.compare(1, 2, ":=") != 0 || entry[3] != '/')
            return std::nullopt;
        const std::string dos{Upper(entry[0]), ':'};
        if (std::any_of(drives.begin(), drives.end(), [&](const DosRoot& d) { return d.dos == dos; }))
            return std::nullopt;
        drives.push_back(DosRoot{dos, TrimTrailingSlashes(entry.substr(3))});
    }
    return drives;
}

DriveMap DeclaredDriveMap(std::vector<DosRoot> drives, const std::vector<Mount>& mounts, const std::string& exe) {
    DriveMap map;
    map.roots = std::move(drives);
    AddShares(VisibleMounts(mounts), map.roots);
    if (const DosRoot* home = RootHolding(map, exe)) map.medium = home->host;
    return map;
}

std::optional<DriveMap> CurrentDriveMap() {
    const std::optional<std::vector<Mount>> table = ReadMountTable();
    if (!table) return std::nullopt;
    const std::vector<Mount>& mounts = *table;
    errno = 0;
    const std::optional<std::string> found = ExecutablePath();
    if (!found && (errno == EMFILE || errno == ENFILE || errno == ENOMEM)) return std::nullopt;
    const std::string exe = found.value_or("");
    const char* setting = std::getenv("WINLAYER_DRIVES");
    if (setting != nullptr && *setting != '\0') {
        if (std::optional<std::vector<DosRoot>> drives = ParseDriveSetting(setting)) {
            for (DosRoot& drive : *drives) {
                char resolved[PATH_MAX];
                if (realpath(drive.host.c_str(), resolved) != nullptr) drive.host = resolved;
            }
            DriveMap map = DeclaredDriveMap(std::move(*drives), mounts, exe);
            map.exe = exe;
            return map;
        }
        std::fprintf(stderr, "WINLAYER_DRIVES: ignoring malformed setting \"%s\" (expected D:=/folder;E:=/folder)\n",
                     setting);
    }
    DriveMap map = BuildDriveMap(mounts, exe, HostFileSystem{});
    map.exe = exe;
    return map;
}

std::optional<DriveMap> ExecutableDriveMap() {
    const char* setting = std::getenv("WINLAYER_DRIVES");
    if (setting != nullptr && *setting != '\0') return CurrentDriveMap();
    errno = 0;
    const std::optional<std::string> exe = ExecutablePath();
    if (!exe && (errno == EMFILE || errno == ENFILE || errno == ENOMEM)) return std::nullopt;
    const std::optional<std::string> point = exe ? LocalMountPointHolding(*exe) : std::nullopt;
    if (!point) return CurrentDriveMap();
    // The root file system and the one holding the executable are the only
    // mounts that the executable's DOS form depends on when it is local:
    // the medium's drive lies at or below its mount point, deeper than any
    // share that could hold it.
    std::vector<Mount> mounts{Mount{"/", "/", "", "", ""}};
    if (*point != "/") mounts.push_back(Mount{"/", *point, "", "", ""});
    errno = 0;
    DriveMap map = BuildDriveMap(mounts, *exe, HostFileSystem{});
    // A folder that could not be listed for want of descriptors or memory
    // hid whether it holds the autostart file: the medium's root, and so
    // the drive, would be a guess.
    if (errno == EMFILE || errno == ENFILE || errno == ENOMEM) return std::nullopt;
    map.exe = *exe;
    return map;
}

std::optional<std::string> HostToDos(const DriveMap& map, std::string_view host_path) {
    const DosRoot* root = RootHolding(map, host_path);
    if (root == nullptr) return std::nullopt;
    const std::string_view rest = host_path.substr(root->host == "/" ? 0 : root->host.size());
    std::string dos = root->dos;
    for (std::string name : SplitNames(rest, "/")) {
        std::replace(name.begin(), name.end(), '\\', kUnrepresentable);
        dos += "\\" + name;
    }
    if (dos.size() == 2) dos += "\\";  // the root of a drive letter is D:\ .
    return dos;
}

HostPath DosToHost(const DriveMap& map, std::string_view dos_path, const std::string& current_folder,
                   const FileSystemProbe& probe) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    std::string base;
    std::string_view rest = dos_path;
    if (rest.size() >= 2 && separator(rest[0]) && separator(rest[1])) {
        const std::vector<std::string> names = SplitNames(rest, "\\/");
        if (names.size() < 2) return {PathStatus::PathNotFound, ""};
        const std::string share = "\\\\" + names[0] + "\\" + names[1];
        for (const DosRoot& root : map.roots)
            if (EqualsIgnoringCase(root.dos, share)) base = root.host;
        if (base.empty()) return {PathStatus::PathNotFound, ""};
        rest.remove_prefix(2);
        for (int skip = 0; skip < 2; ++skip) {  // past server and share
            while (!rest.empty() && separator(rest.front())) rest.remove_prefix(1);
            while (!rest.empty() && !separator(rest.front())) rest.remove_prefix(1);
        }
    } else if (rest.size() >= 2 && IsLetter(rest[0]) && rest[1] == ':') {
        const std::string drive{Upper(rest[0]), ':'};
        for (const DosRoot& root : map.roots)
            if (root.dos == drive) base = root.host;
        if (base.empty()) return {PathStatus::PathNotFound, ""};
        rest.remove_prefix(2);
    } else if (!rest.empty() && separator(rest[0])) {
        base = map.medium;
        if (base.empty()) return {PathStatus::PathNotFound, ""};
    } else {
        base = current_folder;
        if (base.empty()) return {PathStatus::PathNotFound, ""};
    }

    switch (probe.Kind(base)) {
    case EntryKind::Directory: break;
    case EntryKind::AccessDenied: return {PathStatus::AccessDenied, ""};
    default: return {PathStatus::PathNotFound, ""};
    }

    std::vector<std::string> names;
    for (std::string& name : SplitNames(rest, "\\/"))
        if (name != ".") names.push_back(std::move(name));
    std::vector<std::string> resolved;  // below base
    const auto folder = [&] {
        std::string path = base;
        for (const std::string& name : resolved) path = Join(path, name);
        return path;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        if (names[i] == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        const std::string here = folder();
        std::string found;
        switch (probe.Kind(Join(here, names[i]))) {
        case EntryKind::AccessDenied: return {PathStatus::AccessDenied, ""};
        case EntryKind::Missing: {
            std::vector<std::string> entries;
            if (!probe.List(here, entries)) return {PathStatus::AccessDenied, ""};
            std::sort(entries.begin(), entries.end());
            // An entry that is not there when looked at (a dangling
            // symbolic link) is no match: the name is not found.
            for (const std::string& entry : entries)
                if (EqualsIgnoringCase(entry, names[i]) && probe.Kind(Join(here, entry)) != EntryKind::Missing) {
                    found = entry;
                    break;
                }
            if (found.empty())
                return last ? HostPath{PathStatus::FileNotFound, Join(here, names[i])}
                            : HostPath{PathStatus::PathNotFound, ""};
            break;
        }
        default: found = names[i];
        }
        resolved.push_back(found);
        if (!last && probe.Kind(folder()) != EntryKind::Directory) return {PathStatus::PathNotFound, ""};
    }
    return {PathStatus::Found, folder()};
}

}  // namespace host
