// The host file system in DOS form: mount tables parsed, drive letters and
// shares assigned, paths converted both ways, on tables of mounts and files.
#include <gtest/gtest.h>

#include <set>

#include "drive_map.h"
#include "mount_table.h"

namespace {

using host::DosRoot;
using host::DriveMap;
using host::EntryKind;
using host::PathStatus;

// A file system made of a list of files; folders are their parents.
class TableFileSystem final : public host::FileSystemProbe {
public:
    // Derives every ancestor folder by cutting at the last '/' until only "/" is left; the max
    // with 1 makes the parent of "/srv" be "/" and not empty. For "/srv/kit/launcher" this adds
    // "/srv/kit", "/srv" and "/".
    explicit TableFileSystem(const std::vector<std::string>& files, const std::vector<std::string>& denied = {})
        : files_(files.begin(), files.end()), denied_(denied.begin(), denied.end()) {
        for (std::string path : files_) {
            while (path.size() > 1) {
                path = path.substr(0, std::max<size_t>(path.rfind('/'), 1));
                folders_.insert(path);
            }
        }
    }
    // The denied check comes first and needs the trailing '/', so anything below a denied folder
    // is AccessDenied even when absent, while the denied folder itself still reads as a Directory.
    EntryKind Kind(const std::string& path) const override {
        for (const std::string& denied : denied_)
            if (path.rfind(denied + "/", 0) == 0) return EntryKind::AccessDenied;
        if (files_.count(path)) return EntryKind::File;
        return folders_.count(path) ? EntryKind::Directory : EntryKind::Missing;
    }
    // Refuses denied and unknown folders. Otherwise it returns the direct children only, meaning
    // paths under the prefix with no further '/'; files come first, then folders, each in set
    // order.
    bool List(const std::string& folder, std::vector<std::string>& names) const override {
        if (denied_.count(folder) || !folders_.count(folder)) return false;
        names.clear();
        // The root gets "/" rather than "//" as its prefix.
        const std::string prefix = folder == "/" ? "/" : folder + "/";
        for (const auto* set : {&files_, &folders_})
            for (const std::string& path : *set)
                if (path.rfind(prefix, 0) == 0 && path.size() > prefix.size() &&
                    path.find('/', prefix.size()) == std::string::npos)
                    names.push_back(path.substr(prefix.size()));
        return true;
    }

private:
    // Full paths of the files, as given.
    std::set<std::string> files_;
    // Every ancestor of a file; a folder exists only if a file lies below it.
    std::set<std::string> folders_;
    // Folders that cannot be listed and whose contents read as AccessDenied.
    std::set<std::string> denied_;
};

// One mountinfo line for a mount point (escaped as the kernel escapes it).
std::string Line(const std::string& point, const std::string& fstype, const std::string& source,
                 const std::string& root = "/") {
    // Fields in order: mount ID, parent ID, major:minor, root within the source, mount point,
    // options, one optional field, the "-" separator, fstype, source and super options. Every line
    // here uses device 8:1.
    return "36 1 8:1 " + root + " " + point + " rw,relatime shared:1 - " + fstype + " " + source + " rw\n";
}

// A single ext4 root mount, the base of most cases.
const std::string kRootFs = Line("/", "ext4", "/dev/sda1");

// The optional fields vary in number, and the parser must find the "-" to locate fstype and
// source. The garbage line is skipped (4 lines give 3 mounts), the last line has no newline, and
// the octal escapes \040, \011, \012 and \134 decode to space, tab, newline and backslash.
TEST(MountTable, ParsesFieldsAroundOptionalOnesAndDecodesEscapes) {
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 master:2 - ext4 /dev/sda1 rw\n"
        "garbage line\n"
        "40 22 11:0 / /media/u/KORVA\\040DISC\\011x\\012y\\134z ro,nosuid - iso9660 /dev/sr0 ro\n"
        "41 22 0:50 /kits /mnt/nfs rw - nfs4 srv:/export rw,vers=4.2";
    const std::vector<host::Mount> mounts = host::ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].mount_point, "/");
    EXPECT_EQ(mounts[0].fstype, "ext4");
    EXPECT_EQ(mounts[0].source, "/dev/sda1");
    EXPECT_EQ(mounts[0].device, "8:1");
    EXPECT_EQ(mounts[1].mount_point, "/media/u/KORVA DISC\tx\ny\\z");
    EXPECT_EQ(mounts[1].fstype, "iso9660");
    EXPECT_EQ(mounts[2].root, "/kits");
    EXPECT_EQ(mounts[2].source, "srv:/export");
    EXPECT_EQ(mounts[2].device, "0:50");
}

// Reads the running process's own table; value() throws if reading fails, and the only requirement
// is a mount at "/".
TEST(MountTable, ReadsTheProcessTable) {
    const std::vector<host::Mount> mounts = host::ReadMountTable().value();
    ASSERT_FALSE(mounts.empty());
    EXPECT_TRUE(std::any_of(mounts.begin(), mounts.end(), [](const host::Mount& m) { return m.mount_point == "/"; }));
}

// One case: mount table text, files that exist, the executable's host path, the DOS path expected
// for it, and the expected medium root.
struct ExeCase {
    const char* name;
    std::string mountinfo;
    std::vector<std::string> files;
    std::string exe;
    std::string dos;     // the executable's DOS path
    std::string medium;  // where "\" starts
};

// Prints only the name, so gtest messages show which case failed.
void PrintTo(const ExeCase& c, std::ostream* os) { *os << c.name; }

class ExecutableDrive : public testing::TestWithParam<ExeCase> {};

TEST_P(ExecutableDrive, GetsItsDosPath) {
    const ExeCase& c = GetParam();
    const TableFileSystem fs(c.files);
    const DriveMap map = host::BuildDriveMap(host::ParseMountInfo(c.mountinfo), c.exe, fs);
    EXPECT_EQ(host::HostToDos(map, c.exe).value_or("<none>"), c.dos);
    EXPECT_EQ(map.medium, c.medium);
}

const std::string kCdrom = kRootFs + Line("/media/user/CDROM", "iso9660", "/dev/sr0");

// The cases show the rules. The root file system is C:, and a removable mount or the nearest
// folder holding an autostart file is D:. Autostart names match in any case, with or without an
// extension or a leading dot, but never a folder named so, nor one above a nested mount. Network
// mounts become \\server\path plus the mount's root. A later local mount on the same point wins,
// and with no table the executable is on C:.
INSTANTIATE_TEST_SUITE_P(
    Table, ExecutableDrive,
    testing::Values(ExeCase{"RootFileSystemIsC",
                            kRootFs,
                            {"/opt/korva/launcher"},
                            "/opt/korva/launcher",
                            "C:\\opt\\korva\\launcher",
                            "/"},
                    ExeCase{"RemovableMediumIsD",
                            kCdrom,
                            {"/media/user/CDROM/launcher"},
                            "/media/user/CDROM/launcher",
                            "D:\\launcher",
                            "/media/user/CDROM"},
                    ExeCase{"FolderBelowTheMediumRoot",
                            kCdrom,
                            {"/media/user/CDROM/kits/disk1/launcher"},
                            "/media/user/CDROM/kits/disk1/launcher",
                            "D:\\kits\\disk1\\launcher",
                            "/media/user/CDROM"},
                    ExeCase{"AutostartOnTheMountPoint",
                            kCdrom,
                            {"/media/user/CDROM/AUTORUN.INF", "/media/user/CDROM/k/launcher"},
                            "/media/user/CDROM/k/launcher",
                            "D:\\k\\launcher",
                            "/media/user/CDROM"},
                    ExeCase{"MediumCopiedIntoAFolder",
                            kRootFs,
                            {"/home/u/copy/autorun.inf", "/home/u/copy/kits/launcher"},
                            "/home/u/copy/kits/launcher",
                            "D:\\kits\\launcher",
                            "/home/u/copy"},
                    ExeCase{"NearestAutostartFolderWins",
                            kRootFs,
                            {"/home/u/autorun", "/home/u/copy/Autorun.Sh", "/home/u/copy/launcher"},
                            "/home/u/copy/launcher",
                            "D:\\launcher",
                            "/home/u/copy"},
                    ExeCase{"HiddenAutostartName",
                            kRootFs,
                            {"/srv/kit/.autorun", "/srv/kit/launcher"},
                            "/srv/kit/launcher",
                            "D:\\launcher",
                            "/srv/kit"},
                    ExeCase{"AutostartFolderIsNoAutostartFile",
                            kRootFs,
                            {"/srv/kit/autorun/x", "/srv/kit/launcher"},
                            "/srv/kit/launcher",
                            "C:\\srv\\kit\\launcher",
                            "/"},
                    ExeCase{"AutostartAboveTheMountDoesNotCount",
                            kCdrom + Line("/media/user/CDROM/sub", "vfat", "/dev/sdb1"),
                            {"/media/user/CDROM/autorun.inf", "/media/user/CDROM/sub/launcher"},
                            "/media/user/CDROM/sub/launcher",
                            "D:\\launcher",
                            "/media/user/CDROM/sub"},
                    ExeCase{"SpacesInTheMountPoint",
                            kRootFs + Line("/media/u/KORVA\\040DISC", "udf", "/dev/sr0"),
                            {"/media/u/KORVA DISC/Start Here/launcher"},
                            "/media/u/KORVA DISC/Start Here/launcher",
                            "D:\\Start Here\\launcher",
                            "/media/u/KORVA DISC"},
                    ExeCase{"NfsShare",
                            kRootFs + Line("/mnt/media", "nfs", "srv:/export/media"),
                            {"/mnt/media/kit/launcher"},
                            "/mnt/media/kit/launcher",
                            "\\\\srv\\export\\media\\kit\\launcher",
                            "/mnt/media"},
                    ExeCase{"CifsShareWithAutostartFolder",
                            kRootFs + Line("/mnt/share", "cifs", "//fileserver/Share"),
                            {"/mnt/share/kit/autorun.inf", "/mnt/share/kit/launcher"},
                            "/mnt/share/kit/launcher",
                            "\\\\fileserver\\Share\\kit\\launcher",
                            "/mnt/share/kit"},
                    ExeCase{"SshfsShareOfASubfolder",
                            kRootFs + Line("/mnt/ssh", "fuse.sshfs", "user@host:/data", "/disc1"),
                            {"/mnt/ssh/launcher"},
                            "/mnt/ssh/launcher",
                            "\\\\host\\data\\disc1\\launcher",
                            "/mnt/ssh"},
                    ExeCase{"LocalMountOverAShare",
                            kRootFs + Line("/mnt/x", "nfs", "srv:/e") + Line("/mnt/x", "vfat", "/dev/sdc1"),
                            {"/mnt/x/launcher"},
                            "/mnt/x/launcher",
                            "D:\\launcher",
                            "/mnt/x"},
                    ExeCase{"NoMountTable", "", {"/opt/k/launcher"}, "/opt/k/launcher", "C:\\opt\\k\\launcher", "/"}),
    [](const testing::TestParamInfo<ExeCase>& param) { return std::string(param.param.name); });

// A medium on D: beside a share, a root file system with a home folder.
const TableFileSystem kMediumFiles({"/media/cd/SETUP", "/media/cd/Docs/Read Me.txt", "/media/cd/Docs/readme.TXT",
                                    "/media/cd/launcher", "/media/cd/locked/Setup", "/mnt/share/kit/Patch",
                                    "/home/u/notes"},
                                   {"/media/cd/locked"});
// C: is the root, D: the medium at /media/cd, and the share maps to /mnt/share; the medium is
// /media/cd.
const DriveMap kMediumMap{{{"C:", "/"}, {"D:", "/media/cd"}, {"\\\\srv\\share", "/mnt/share"}}, "/media/cd", ""};

struct DosCase {
    std::string dos;
    PathStatus status;
    std::string host;
};

void PrintTo(const DosCase& c, std::ostream* os) { *os << c.dos; }

class DosPath : public testing::TestWithParam<DosCase> {};

// Resolves from the current folder /home/u. Each found path except the medium root is converted
// back and resolved again from "/", and it must give the same host path.
TEST_P(DosPath, MapsToTheHostPath) {
    const DosCase& c = GetParam();
    const host::HostPath result = host::DosToHost(kMediumMap, c.dos, "/home/u", kMediumFiles);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.path, c.host);
    if (c.status == PathStatus::Found && c.host != "/media/cd") {  // and back (names in their stored case)
        const std::optional<std::string> back = host::HostToDos(kMediumMap, result.path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(host::DosToHost(kMediumMap, *back, "/", kMediumFiles).path, result.path);
    }
}

// Names match in any case and resolve to their stored spelling. "D:" with no backslash and a
// leading "\" both resolve on the medium, and ".." stops at the drive root. A missing last name
// gives FileNotFound with the path filled in, while a missing or non-folder parent, an unknown
// drive or share, and a denied folder give an empty path.
INSTANTIATE_TEST_SUITE_P(
    Table, DosPath,
    testing::Values(DosCase{"D:\\Setup", PathStatus::Found, "/media/cd/SETUP"},
                    DosCase{"d:\\setup", PathStatus::Found, "/media/cd/SETUP"},
                    DosCase{"D:", PathStatus::Found, "/media/cd"}, DosCase{"D:\\", PathStatus::Found, "/media/cd"},
                    DosCase{"D:Setup", PathStatus::Found, "/media/cd/SETUP"},
                    DosCase{"\\Setup", PathStatus::Found, "/media/cd/SETUP"},
                    DosCase{"D:/docs/READ ME.TXT", PathStatus::Found, "/media/cd/Docs/Read Me.txt"},
                    DosCase{"D:\\DOCS\\README.txt", PathStatus::Found, "/media/cd/Docs/readme.TXT"},
                    DosCase{"D:\\docs\\..\\..\\..\\.\\Setup", PathStatus::Found, "/media/cd/SETUP"},
                    DosCase{"\\\\SRV\\share\\KIT\\patch", PathStatus::Found, "/mnt/share/kit/Patch"},
                    DosCase{"notes", PathStatus::Found, "/home/u/notes"},
                    DosCase{"C:\\home\\U\\Notes", PathStatus::Found, "/home/u/notes"},
                    DosCase{"D:\\Patch", PathStatus::FileNotFound, "/media/cd/Patch"},
                    DosCase{"D:\\Docs\\Setup", PathStatus::FileNotFound, "/media/cd/Docs/Setup"},
                    DosCase{"D:\\Kits\\Setup", PathStatus::PathNotFound, ""},
                    DosCase{"D:\\Setup\\Setup", PathStatus::PathNotFound, ""},
                    DosCase{"E:\\Setup", PathStatus::PathNotFound, ""},
                    DosCase{"\\\\other\\share\\Setup", PathStatus::PathNotFound, ""},
                    DosCase{"D:\\locked\\Setup", PathStatus::AccessDenied, ""}));

// The map holds E: only, and the executable at /mnt/x/launcher makes /mnt/x the medium. "/mnt/xy"
// is not below "/mnt/x", since roots match only whole components. The literal is
// a\b\/kit\/launcher, whose components "a\b\" and "kit\" become "a?b?" and "kit?".
TEST(DosPath, HostPathsOutsideEveryRootHaveNoDosFormAndABackslashInANameIsWrittenAsAQuestionMark) {
    const DriveMap declared = host::DeclaredDriveMap({{"E:", "/mnt/x"}}, {}, "/mnt/x/launcher");
    EXPECT_EQ(declared.medium, "/mnt/x");
    EXPECT_EQ(host::HostToDos(declared, "/mnt/x/launcher").value_or(""), "E:\\launcher");
    EXPECT_EQ(host::HostToDos(declared, "/mnt/x").value_or(""), "E:\\");
    EXPECT_FALSE(host::HostToDos(declared, "/mnt/xy/launcher"));
    EXPECT_FALSE(host::HostToDos(declared, "/home/u"));
    EXPECT_EQ(host::HostToDos(kMediumMap, "/media/cd/a\\b\\/kit\\/launcher").value_or(""), "D:\\a?b?\\kit?\\launcher");
}

// The declared table lists only D:, yet the smb3 mount from the mount table still gives the
// executable a UNC path, and the share becomes the medium.
TEST(DosPath, DeclaredTableKeepsNetworkShares) {
    const DriveMap declared = host::DeclaredDriveMap(
        {{"D:", "/media/cdrom"}}, host::ParseMountInfo(kRootFs + Line("/mnt/s", "smb3", "//fs/pub")), "/mnt/s/l");
    EXPECT_EQ(host::HostToDos(declared, "/mnt/s/l").value_or(""), "\\\\fs\\pub\\l");
    EXPECT_EQ(declared.medium, "/mnt/s");
}

// A nullopt drive list means the whole setting is rejected.
struct SettingCase {
    std::string setting;
    std::optional<std::vector<DosRoot>> drives;
};

// Letters are upper-cased, and a trailing '/' or ';' is dropped. A relative host path, a missing
// colon, a digit, a repeated letter, or any junk entry rejects the whole setting.
TEST(DriveSetting, ParsesDeclaredLettersOrRejectsTheWhole) {
    const std::vector<SettingCase> cases = {
        {"D:=/media/cdrom;E:=/mnt/x", std::vector<DosRoot>{{"D:", "/media/cdrom"}, {"E:", "/mnt/x"}}},
        {"d:=/media/cdrom/;", std::vector<DosRoot>{{"D:", "/media/cdrom"}}},
        {"C:=/", std::vector<DosRoot>{{"C:", "/"}}},
        {"D:=relative", std::nullopt},
        {"D=/x", std::nullopt},
        {"1:=/x", std::nullopt},
        {"D:=/a;D:=/b", std::nullopt},
        {"D:=/a;junk", std::nullopt},
    };
    for (const SettingCase& c : cases) {
        const auto parsed = host::ParseDriveSetting(c.setting);
        // ASSERT stops the case before the dereferences below when only one side has a value.
        ASSERT_EQ(parsed.has_value(), c.drives.has_value()) << c.setting;
        if (!parsed) continue;
        ASSERT_EQ(parsed->size(), c.drives->size()) << c.setting;
        for (size_t i = 0; i < parsed->size(); ++i) {
            EXPECT_EQ((*parsed)[i].dos, (*c.drives)[i].dos) << c.setting;
            EXPECT_EQ((*parsed)[i].host, (*c.drives)[i].host) << c.setting;
        }
    }
}

}  // namespace
