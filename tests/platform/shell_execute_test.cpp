// ShellExecuteA and WinHelpA: the result codes and the argument vectors
// for programs, scripts, documents and folders on a medium in a temporary
// folder (recorded through the spawner seam), and real starts that prove
// the started program is detached and holds none of our descriptors.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "descriptor_starvation.h"
#include "elf_image.h"
#include "exe_path.h"
#include "help_engine.h"
#include "program_start.h"
#include "shellapi.h"
#include "spawner.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// An ELF header with no program headers: nothing names a loader for it.
const std::string kElf = std::string(
                             "\x7f"
                             "ELF\x02\x01\x01",
                             7) +
                         std::string(64, '\0');

// The machine this test program is made for, and another one.
std::uint16_t ThisMachine() {
    static const std::uint16_t machine = [] {
        const int fd = open(host::ExecutablePath().value().c_str(), O_RDONLY | O_CLOEXEC);
        const std::optional<host::ElfImage> image = host::ReadElfImage(fd);
        close(fd);
        return image.value().machine;
    }();
    return machine;
}
std::uint16_t OtherMachine() { return ThisMachine() == EM_AARCH64 ? EM_X86_64 : EM_AARCH64; }

// The dynamic loader this test program names.
std::string OurLoader() { return host::ProgramInterpreter(host::ExecutablePath().value()).value(); }

template <typename Ehdr, typename Phdr>
std::string ElfNaming(const std::string& interpreter, unsigned char elf_class, bool terminated, std::uint16_t machine) {
    Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = elf_class;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = machine;
    header.e_phoff = sizeof header;
    header.e_phentsize = sizeof(Phdr);
    header.e_phnum = 2;
    Phdr load{};
    load.p_type = PT_LOAD;
    Phdr interp{};
    interp.p_type = PT_INTERP;
    interp.p_offset = sizeof header + 2 * sizeof(Phdr);
    interp.p_filesz = interpreter.size() + (terminated ? 1 : 0);
    std::string image(reinterpret_cast<const char*>(&header), sizeof header);
    image.append(reinterpret_cast<const char*>(&load), sizeof load);
    image.append(reinterpret_cast<const char*>(&interp), sizeof interp);
    image.append(interpreter.c_str(), interp.p_filesz);
    return image;
}

// A 64-bit image of this machine (32-bit with elf32, of another machine
// with machine) whose PT_INTERP names interpreter.
std::string ElfNaming(const std::string& interpreter, bool elf32 = false, bool terminated = true,
                      std::uint16_t machine = 0) {
    if (machine == 0) machine = ThisMachine();
    return elf32 ? ElfNaming<Elf32_Ehdr, Elf32_Phdr>(interpreter, ELFCLASS32, terminated, machine)
                 : ElfNaming<Elf64_Ehdr, Elf64_Phdr>(interpreter, ELFCLASS64, terminated, machine);
}

// A 64-bit image of this machine that names no interpreter, as a static
// position-independent program or a shared library does.
std::string ElfNamingNone() {
    std::string image = ElfNaming("/");
    const std::uint32_t null_type = PT_NULL;
    std::memcpy(image.data() + sizeof(Elf64_Ehdr) + sizeof(Elf64_Phdr), &null_type, sizeof null_type);
    return image;
}

// Where the C library this test program runs with has its shared object
// of the maths functions (libm.so.6), found as the loader found it.
std::string MathLibrary() {
    void* handle = dlopen("libm.so.6", RTLD_LAZY);
    link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) return "/lib/libm.so.6";
    std::string path = map->l_name;
    dlclose(handle);
    return path;
}

// The folder whose files a test takes for ones on a medium that stores no
// execute bits (a Joliet-only disc); every other file system keeps them.
std::string& ModelessFolder() {
    static std::string folder;
    return folder;
}
bool StoresExecuteBitsOutsideTheModelessFolder(const std::string& path) {
    return ModelessFolder().empty() || path.rfind(ModelessFolder() + "/", 0) != 0;
}

// A medium as drive D: in a fresh folder, with a bin folder for PATH.
class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(host::ExecutablePath().value()).parent_path() / "shell-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        medium_ = root_ / "medium";
        bin_ = root_ / "bin";
        fs::create_directories(medium_);
        fs::create_directories(bin_);
        Write(bin_ / "xdg-open", "#!/bin/sh\n", 0755);
        saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("WINLAYER_DRIVES", ("D:=" + medium_.string() + ";C:=/").c_str(), 1);
        setenv("PATH", bin_.c_str(), 1);
        previous_ = shell::SetSpawner(&recorder_);
        ModelessFolder() = (medium_ / "DISC").string();
        shell::SetExecuteBitsQuery(StoresExecuteBitsOutsideTheModelessFolder);
    }
    void TearDown() override {
        shell::SetExecuteBitsQuery(nullptr);
        ModelessFolder().clear();
        shell::SetSpawner(previous_);
        unsetenv("WINLAYER_DRIVES");
        setenv("PATH", saved_path_.c_str(), 1);
        fs::remove_all(root_);
    }

    static void Write(const fs::path& path, const std::string& content, mode_t mode) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
    std::string M(const std::string& relative) const { return (medium_ / relative).string(); }
    static intptr_t Run(const char* verb, const char* file, const char* params = nullptr, const char* dir = nullptr) {
        return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, verb, file, params, dir, SW_SHOWNORMAL));
    }

    fs::path root_, medium_, bin_;
    std::string saved_path_;
    host::RecordingSpawner recorder_;
    host::Spawner* previous_ = nullptr;
};

struct Case {
    const char* verb;
    const char* file;
    intptr_t result;       // 0 here: any start, above 32
    Argv argv;             // relative names are on the medium; "xdg-open" is the opener in bin
    DWORD last_error = 0;  // of a failure, where it is not the result's usual one
};

TEST_F(ShellTest, ResultsAndArgumentVectors) {
    const std::string loader = OurLoader();
    Write(medium_ / "SETUP", kElf, 0755);
    Write(medium_ / "locked", kElf, 0644);
    Write(medium_ / "zero", ElfNaming(loader), 0000);  // the owner withheld every bit
    Write(medium_ / "withheld", ElfNaming(loader), 0444);
    Write(medium_ / "DISC" / "SETUP", ElfNaming(loader), 0444);
    Write(medium_ / "DISC" / "SETUP32", ElfNaming("/lib/ld-test32.so.1", true), 0444);
    Write(medium_ / "DISC" / "ARM", ElfNaming(loader, false, true, OtherMachine()), 0444);
    Write(medium_ / "DISC" / "UNTERMINATED", ElfNaming(loader, false, false), 0444);
    Write(medium_ / "DISC" / "RELATIVE", ElfNaming("ld-test.so.1"), 0444);
    Write(medium_ / "DISC" / "MISSING", ElfNaming("/lib/ld-test.so.1"), 0444);
    // Interpreters that are no dynamic loader: a program, a script, this
    // very program under /proc, a link into /proc, a folder.
    Write(medium_ / "DISC" / "SHELL", ElfNaming("/bin/sh"), 0444);
    Write(medium_ / "loader.sh", "#!/bin/sh\n", 0755);
    Write(medium_ / "DISC" / "SCRIPTED", ElfNaming(M("loader.sh")), 0444);
    Write(medium_ / "DISC" / "PROC", ElfNaming("/proc/self/exe"), 0444);
    ASSERT_EQ(symlink("/proc/self/exe", M("proc-link").c_str()), 0);
    Write(medium_ / "DISC" / "PROCLINK", ElfNaming(M("proc-link")), 0444);
    Write(medium_ / "DISC" / "FOLDER", ElfNaming("/lib"), 0444);
    // Shared objects that name no interpreter and are still no loader of
    // this host: a static program of the host, its maths library, a static
    // program on the medium, and a copy of the host's very loader there.
    Write(medium_ / "DISC" / "LDCONFIG", ElfNaming("/sbin/ldconfig"), 0444);
    Write(medium_ / "DISC" / "LIBM", ElfNaming(MathLibrary()), 0444);
    Write(medium_ / "static-pie", ElfNamingNone(), 0755);
    Write(medium_ / "DISC" / "STATIC", ElfNaming(M("static-pie")), 0444);
    ASSERT_TRUE(fs::copy_file(loader, M("ld-copy.so")));
    Write(medium_ / "DISC" / "COPY", ElfNaming(M("ld-copy.so")), 0444);
    Write(medium_ / "DISC" / "install", "#!/bin/sh -e\necho\n", 0444);
    Write(medium_ / "DISC" / "odd", "#!\n", 0444);
    Write(medium_ / "Docs" / "Read Me.txt", "hello", 0644);
    Write(medium_ / "install", "#!/bin/sh -e\necho\n", 0644);
    Write(medium_ / "run", "#!/bin/sh\necho\n", 0755);
    Write(medium_ / "kit" / "PATCH.SH", "#!/bin/sh\n", 0755);
    Write(medium_ / "kit" / "Patch.txt", "notes", 0644);
    Write(medium_ / "odd", "#!\n", 0755);
    // No files: a FIFO (which would block whoever opens it), a device, a
    // socket.
    ASSERT_EQ(mkfifo(M("fifo").c_str(), 0755), 0);
    ASSERT_EQ(symlink("/dev/null", M("device").c_str()), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", M("socket").c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << M("socket");
    close(sock);
    Write(medium_ / "notes", "hello", 0644);
    Write(medium_ / "plain", "echo hello\n", 0755);  // a script without "#!"
    Write(medium_ / "kit.d" / "notes", "hello", 0644);
    ASSERT_EQ(symlink("nowhere", M("dangling").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", M("GONE").c_str()), 0);
    Write(medium_ / "gone.sh", "#!/bin/sh\n", 0755);
    const std::vector<Case> cases = {
        {nullptr, "D:\\Setup", 0, {"SETUP"}},
        {"open", "d:/setup", 0, {"SETUP"}},
        {nullptr, "D:\\Patch", SE_ERR_FNF, {}},
        {nullptr, "D:\\Disk2\\Setup", SE_ERR_PNF, {}},
        {nullptr, "E:\\Setup", SE_ERR_PNF, {}},
        {nullptr, "", SE_ERR_FNF, {}},
        // Without execute bits where the file system keeps them: the owner
        // withheld them, for root too.
        {nullptr, "D:\\locked", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\zero", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\withheld", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\install", SE_ERR_ACCESSDENIED, {}},
        // On a medium that stores none: through the loader, only a real one.
        {nullptr, "D:\\disc\\setup", 0, {loader, "DISC/SETUP"}},
        {nullptr, "D:\\disc\\setup32", ERROR_BAD_FORMAT, {}, ERROR_BAD_EXE_FORMAT},
        {nullptr, "D:\\disc\\arm", ERROR_BAD_FORMAT, {}, ERROR_BAD_EXE_FORMAT},
        {nullptr, "D:\\disc\\unterminated", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\relative", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\missing", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\shell", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\scripted", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\proc", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\proclink", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\folder", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\ldconfig", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\libm", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\static", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\copy", SE_ERR_ACCESSDENIED, {}},
        {nullptr, "D:\\disc\\install", 0, {"/bin/sh", "-e", "DISC/install"}},
        {nullptr, "D:\\disc\\odd", ERROR_BAD_FORMAT, {}},
        {nullptr, "D:\\fifo", ERROR_BAD_FORMAT, {}},
        {nullptr, "D:\\device", ERROR_BAD_FORMAT, {}},
        {nullptr, "D:\\socket", ERROR_BAD_FORMAT, {}},
        {nullptr, "D:\\docs\\read me.TXT", 0, {"xdg-open", "Docs/Read Me.txt"}},
        {nullptr, "D:\\Docs", 0, {"xdg-open", "Docs"}},
        {nullptr, "D:\\run", 0, {"run"}},
        {nullptr, "D:\\odd", 0, {"odd"}},            // may be executed: the kernel judges its line
        {nullptr, "D:\\notes", SE_ERR_NOASSOC, {}},  // a document without extension has no association
        {nullptr, "D:\\plain", SE_ERR_NOASSOC, {}},
        {nullptr, "D:\\kit.d\\notes", SE_ERR_NOASSOC, {}},
        {nullptr, "D:\\dangling", SE_ERR_FNF, {}},  // a link that leads nowhere is not found
        {nullptr, "D:\\Dangling", SE_ERR_FNF, {}},
        {nullptr, "D:\\dangling\\Setup", SE_ERR_PNF, {}},
        {nullptr, "D:\\gone", 0, {"gone.sh"}},  // so the script beside it is found
        {nullptr, "D:\\kit\\Patch", 0, {"kit/PATCH.SH"}},
        {nullptr, "D:\\kit\\Setup", SE_ERR_FNF, {}},
        {"explore", "D:", 0, {"xdg-open", ""}},
        {"explore", "d:\\KIT", 0, {"xdg-open", "kit"}},
        {"explore", "", 0, {"xdg-open", "/"}},  // the root of the drive holding this executable
        {"EXPLORE", "D:\\nowhere", SE_ERR_PNF, {}},
        {"explore", "D:\\Setup", SE_ERR_PNF, {}},
        {"explore", "E:", SE_ERR_PNF, {}},
        {"print", "D:\\Setup", SE_ERR_NOASSOC, {}},
    };
    for (const Case& c : cases) {
        recorder_.calls.clear();
        const intptr_t result = Run(c.verb, c.file);
        const std::string what = std::string(c.verb ? c.verb : "(default)") + " " + c.file;
        if (c.result == 0) {
            EXPECT_GT(result, 32) << what;
            Argv expected;
            for (const std::string& arg : c.argv)
                expected.push_back(arg == "xdg-open"                ? (bin_ / "xdg-open").string()
                                   : arg.empty()                    ? medium_.string()
                                   : arg[0] == '/' || arg[0] == '-' ? arg
                                                                    : M(arg));
            ASSERT_EQ(recorder_.calls.size(), 1u) << what;
            EXPECT_EQ(recorder_.calls[0].argv, expected) << what;
        } else {
            EXPECT_EQ(result, c.result) << what;
            if (c.last_error != 0) { EXPECT_EQ(GetLastError(), c.last_error) << what; }
            EXPECT_TRUE(recorder_.calls.empty()) << what;
        }
    }
}

TEST_F(ShellTest, FailuresLeaveTheirLastError) {
    Run(nullptr, "D:\\Patch");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    Run(nullptr, "D:\\x\\Patch");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// A process that may open no more files cannot read its mount table:
// the module path and every start fail with that reason, never with a
// path on another drive.
TEST_F(ShellTest, WithNoDescriptorLeftTheHostCannotBeAskedAndThatIsTheReason) {
    Write(medium_ / "Setup", kElf, 0755);
    char path[256] = {};
    DWORD length = 0, length_error = 0, start_error = 0, explore_error = 0;
    intptr_t start = 0, explore = 0;
    {
        const DescriptorStarvation starved;
        length = GetModuleFileNameA(nullptr, path, sizeof path);
        length_error = GetLastError();
        start = Run(nullptr, "D:\\Setup");
        start_error = GetLastError();
        explore = Run("explore", "D:");
        explore_error = GetLastError();
    }
    EXPECT_EQ(length, 0u) << path;
    EXPECT_EQ(length_error, static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(start_error, static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES));
    EXPECT_EQ(explore, 0);
    EXPECT_EQ(explore_error, static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES));
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_GT(Run(nullptr, "D:\\Setup"), 32);  // and with descriptors again, it starts
}

TEST_F(ShellTest, WithoutAnOpenerDocumentsHaveNoAssociationAndExplorerIsNotFound) {
    Write(medium_ / "readme.txt", "hello", 0644);
    fs::remove(bin_ / "xdg-open");
    EXPECT_EQ(Run(nullptr, "D:\\readme.txt"), SE_ERR_NOASSOC);
    EXPECT_EQ(Run("explore", "D:"), SE_ERR_FNF);
    EXPECT_TRUE(recorder_.calls.empty());
}

// What exec's errors come back as, for a program of this machine, one of
// another (which the kernel refuses as no program, or whose loader is not
// there: a 32-bit program without a 32-bit loader) and a script.
TEST_F(ShellTest, StartErrorsMapToResultCodes) {
    Write(medium_ / "Setup", ElfNaming(OurLoader()), 0755);
    Write(medium_ / "Arm", ElfNaming("/lib/ld-linux-aarch64.so.1", false, true, OtherMachine()), 0755);
    Write(medium_ / "Old", ElfNaming("/lib/ld-linux.so.2", true), 0755);
    Write(medium_ / "Script", "#!/bin/sh\n", 0755);
    struct Row {
        const char* file;
        int error;
        intptr_t result;
        DWORD last_error;
    };
    const std::vector<Row> table = {
        {"Setup", ENOEXEC, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
        {"Setup", ENOENT, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
        {"Setup", EACCES, SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED},
        {"Setup", ENOMEM, SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY},
        {"Setup", ETXTBSY, SE_ERR_SHARE, ERROR_SHARING_VIOLATION},
        {"Setup", EMFILE, 0, ERROR_TOO_MANY_OPEN_FILES},
        {"Setup", EIO, 0, ERROR_NOT_ENOUGH_MEMORY},
        {"Arm", ENOEXEC, ERROR_BAD_FORMAT, ERROR_BAD_EXE_FORMAT},
        {"Old", ENOEXEC, ERROR_BAD_FORMAT, ERROR_BAD_EXE_FORMAT},
        {"Old", ENOENT, ERROR_BAD_FORMAT, ERROR_BAD_EXE_FORMAT},
        {"Script", ENOEXEC, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
    };
    for (const Row& row : table) {
        recorder_.result = row.error;
        const std::string file = std::string("D:\\") + row.file;
        EXPECT_EQ(Run(nullptr, file.c_str()), row.result) << row.file << " " << row.error;
        EXPECT_EQ(GetLastError(), row.last_error) << row.file << " " << row.error;
    }
}

TEST_F(ShellTest, ParametersAndWorkingFolder) {
    Write(medium_ / "kit" / "setup", kElf, 0755);
    EXPECT_GT(Run(nullptr, "Setup", "/q \"two words\"  last", "D:\\Kit"), 32);
    ASSERT_EQ(recorder_.calls.size(), 1u);
    EXPECT_EQ(recorder_.calls[0].argv, (Argv{M("kit/setup"), "/q", "two words", "last"}));
    EXPECT_EQ(recorder_.calls[0].working_folder, M("kit"));
    EXPECT_EQ(Run(nullptr, "Setup", nullptr, "D:\\nowhere"), SE_ERR_PNF);

    recorder_.calls.clear();
    Write(medium_ / "DISC" / "patch", ElfNaming(OurLoader()), 0444);
    EXPECT_GT(Run(nullptr, "Patch", "/q \"two words\"", "D:\\Disc"), 32);
    ASSERT_EQ(recorder_.calls.size(), 1u);
    EXPECT_EQ(recorder_.calls[0].argv, (Argv{OurLoader(), M("DISC/patch"), "/q", "two words"}));
    EXPECT_EQ(recorder_.calls[0].working_folder, M("DISC"));
}

// On a noexec mount nothing is run: an ELF image whatever its modes, nor
// a script, not even through an interpreter that lives elsewhere; a
// document is still opened. Needs root for a private mount.
TEST_F(ShellTest, OnANoexecMountNothingIsStartedScriptsIncluded) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a noexec file system needs root";
    ASSERT_EQ(unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(mount("tmpfs", medium_.c_str(), "tmpfs", MS_NOEXEC | MS_NOSUID | MS_NODEV, "mode=0755"), 0)
        << std::strerror(errno);
    struct Unmount {
        std::string point;
        ~Unmount() { umount2(point.c_str(), MNT_DETACH); }
    } unmount{medium_.string()};
    shell::SetExecuteBitsQuery(nullptr);  // tmpfs keeps them
    Write(medium_ / "Setup", ElfNaming(OurLoader()), 0755);
    Write(medium_ / "Setup32", ElfNaming(OurLoader(), true), 0444);
    Write(medium_ / "Patch", "#!/bin/sh\necho\n", 0755);
    Write(medium_ / "install", "#!/bin/sh\necho\n", 0444);
    Write(medium_ / "readme.txt", "hello", 0644);
    for (const char* file : {"D:\\Setup", "D:\\Setup32", "D:\\Patch", "D:\\install"}) {
        EXPECT_EQ(Run(nullptr, file), SE_ERR_ACCESSDENIED) << file;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << file;
    }
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_GT(Run(nullptr, "D:\\readme.txt"), 32);
    ASSERT_EQ(recorder_.calls.size(), 1u);
    EXPECT_EQ(recorder_.calls[0].argv, (Argv{(bin_ / "xdg-open").string(), M("readme.txt")}));
}

// Reads "pid (name) state ppid pgrp session ..." of a process.
std::vector<long> ProcessStat(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0;
    fields >> state >> ppid >> pgrp >> session;
    return {ppid, pgrp, session};
}

bool WaitFor(const fs::path& path) {
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

TEST_F(ShellTest, RealStartIsDetachedAndInheritsNoDescriptor) {
    shell::SetSpawner(nullptr);
    // The program says who it is, then waits to be looked at.
    Write(medium_ / "Setup",
          "#!/bin/sh\n"
          "PATH=/usr/bin:/bin\n"
          "exec </dev/null >/dev/null 2>&1\n"
          "echo $$ > \"$0.pid.tmp\" && mv \"$0.pid.tmp\" \"$0.pid\"\n"
          "i=0; while [ ! -e \"$0.release\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n",
          0755);
    const int leaked_file = open(M("Setup").c_str(), O_RDONLY);  // deliberately without close-on-exec
    int leaked_pipe[2];
    ASSERT_EQ(pipe(leaked_pipe), 0);
    ASSERT_GE(leaked_file, 0);

    EXPECT_GT(Run(nullptr, "D:\\SETUP"), 32);
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);  // no child of ours is left, not even a zombie
    EXPECT_EQ(errno, ECHILD);
    close(leaked_file);
    close(leaked_pipe[0]);
    close(leaked_pipe[1]);

    ASSERT_TRUE(WaitFor(M("Setup.pid")));
    long pid = 0;
    std::ifstream(M("Setup.pid")) >> pid;
    ASSERT_GT(pid, 0);
    const std::vector<long> stat = ProcessStat(pid);
    EXPECT_NE(stat[0], static_cast<long>(getpid()));   // not our child
    EXPECT_NE(stat[2], static_cast<long>(getsid(0)));  // not our session
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        if (fd <= 2) continue;
        std::error_code ignored;
        const std::string target = fs::read_symlink(entry.path(), ignored).string();
        EXPECT_EQ(target.rfind("pipe:", 0), std::string::npos) << fd << " -> " << target;
        EXPECT_EQ(target.rfind("socket:", 0), std::string::npos) << fd << " -> " << target;
        EXPECT_TRUE(fd != leaked_file || target != M("Setup")) << fd << " -> " << target;
    }
    Write(medium_ / "Setup.release", "", 0644);
    for (int i = 0; i < 1000 && fs::exists("/proc/" + std::to_string(pid)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_F(ShellTest, RealStartsReportExecFailuresAndRunScriptsThroughTheirInterpreter) {
    shell::SetSpawner(nullptr);
    Write(medium_ / "broken", kElf, 0755);                              // not a loadable image
    Write(medium_ / "nointerp", "#!/nonexistent/interpreter\n", 0755);  // its interpreter is missing
    // May not be executed, on a medium that stores no execute bits.
    Write(medium_ / "DISC" / "setup.sh", "#!/bin/sh\necho started > \"$0.marker\"\n", 0644);
    EXPECT_EQ(Run(nullptr, "D:\\broken"), ERROR_BAD_FORMAT);
    EXPECT_EQ(Run(nullptr, "D:\\nointerp"), ERROR_BAD_FORMAT);
    EXPECT_GT(Run(nullptr, "D:\\Disc\\Setup"), 32);
    ASSERT_TRUE(WaitFor(M("DISC/setup.sh.marker")));
}

// A real program that may be read but not executed (as on a disc that
// stores no modes) runs through its loader and sees the argument vector of
// a direct start: a copy of the shell, given a script and two arguments.
TEST_F(ShellTest, RealStartOfAnImageWithoutExecutePermissionGoesThroughItsLoader) {
    shell::SetSpawner(nullptr);
    fs::create_directories(medium_ / "DISC");
    fs::copy_file("/bin/sh", medium_ / "DISC" / "shell");
    ASSERT_EQ(chmod(M("DISC/shell").c_str(), 0444), 0);
    ASSERT_TRUE(host::ProgramInterpreter(M("DISC/shell")).has_value());
    Write(medium_ / "script",
          "PATH=/usr/bin:/bin\necho \"$0|$1|$2\" > \"$0.marker.tmp\" && mv \"$0.marker.tmp\" \"$0.marker\"\n", 0444);
    const std::string params = M("script") + " one \"two words\"";
    EXPECT_GT(Run(nullptr, "D:\\DISC\\SHELL", params.c_str()), 32);
    ASSERT_TRUE(WaitFor(M("script.marker")));
    std::string line;
    std::getline(std::ifstream(M("script.marker")), line);
    EXPECT_EQ(line, M("script") + "|one|two words");
}

TEST(WinHelp, FailsAndIsSeenByTheRecorder) {
    std::vector<shell::HelpCall> calls;
    shell::SetHelpRecorder([&](const shell::HelpCall& call) { calls.push_back(call); });
    EXPECT_EQ(WinHelpA(nullptr, "D:\\launcher.HLP", HELP_CONTEXT, 0x20066), FALSE);
    EXPECT_EQ(WinHelpA(nullptr, nullptr, HELP_QUIT, 0), FALSE);
    shell::SetHelpRecorder({});
    EXPECT_EQ(WinHelpA(nullptr, "x.HLP", HELP_FINDER, 0), FALSE);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].file, "D:\\launcher.HLP");
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(calls[0].data, 0x20066u);
    EXPECT_EQ(calls[1].file, "");
    EXPECT_EQ(calls[1].command, static_cast<UINT>(HELP_QUIT));
}

}  // namespace
