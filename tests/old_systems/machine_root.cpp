// e2e_machine_root ROOT [QEMU] -- PROGRAM [ARG...]: runs PROGRAM with ROOT
// as its root folder, as root of a user namespace of its own with a mount
// namespace and /proc bound in. With QEMU (a statically linked
// qemu-aarch64), aarch64 programs run through it: that namespace's own
// binfmt_misc instance (Linux 6.7 and later) sends them there, so a program
// in the root can start another, as on an aarch64 machine, and nothing
// changes for the rest of this machine. The last step is exec: the child
// of whoever starts this is PROGRAM itself.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "e2e_machine_root: %s: %s\n", what.c_str(), std::strerror(errno));
    _exit(125);
}

void WriteFile(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) Fail("open " + path);
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) Fail("write " + path);
    close(fd);
}

// ELF64, little-endian, an executable or shared object (type 2 or 3: the
// mask's 0xfe), machine 183 (EM_AARCH64); binfmt_misc reads the \x escapes.
constexpr const char* kAarch64Magic =
    "\\x7fELF\\x02\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\xb7\\x00";
constexpr const char* kAarch64Mask =
    "\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff";

}  // namespace

int main(int argc, char** argv) {
    int dashes = 1;
    while (dashes < argc && std::strcmp(argv[dashes], "--") != 0) ++dashes;
    if (dashes < 2 || dashes > 3 || dashes + 1 >= argc) {
        std::fprintf(stderr, "usage: e2e_machine_root ROOT [QEMU] -- PROGRAM [ARG...]\n");
        return 2;
    }
    const std::string root = argv[1];
    const char* qemu = dashes == 3 ? argv[2] : nullptr;

    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) Fail("unshare");
    // The namespace's root is this machine's root (the one id a process may
    // map for itself; group changes are off, as that requires).
    WriteFile("/proc/self/uid_map", "0 0 1");
    WriteFile("/proc/self/setgroups", "deny");
    WriteFile("/proc/self/gid_map", "0 0 1");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) Fail("making the mounts private");
    if (mount("/proc", (root + "/proc").c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) Fail("binding /proc");
    if (qemu != nullptr) {
        const std::string binfmt = root + "/tmp/binfmt_misc";
        mkdir(binfmt.c_str(), 0700);
        if (mount("binfmt_misc", binfmt.c_str(), "binfmt_misc", 0, nullptr) != 0) Fail("mounting binfmt_misc");
        // F: the interpreter is opened now, so it needs not be in the root.
        WriteFile(binfmt + "/register",
                  std::string(":e2e-aarch64:M::") + kAarch64Magic + ":" + kAarch64Mask + ":" + qemu + ":F");
    }
    if (chroot(root.c_str()) != 0) Fail("chroot " + root);
    if (chdir("/") != 0) Fail("chdir /");
    execv(argv[dashes + 1], argv + dashes + 1);
    Fail("exec " + std::string(argv[dashes + 1]));
}
