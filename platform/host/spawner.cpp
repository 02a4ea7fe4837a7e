// Starting a detached program: double fork, with exec's errno reported
// back through a close-on-exec pipe.
#include "spawner.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

namespace host {
namespace {

[[noreturn]] void ReportAndExit(int pipe_out, int error) {
    while (write(pipe_out, &error, sizeof error) < 0 && errno == EINTR) {}
    _exit(127);
}

// close_range(2) came with Linux 5.9 and glibc 2.34: called through
// syscall(2), with the kernel's values where the headers are older, so that
// the program needs no newer glibc. An older kernel refuses it (ENOSYS) and
// the loop below does the work.
#ifndef __NR_close_range
#define __NR_close_range 436
#endif
#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

// Marks every descriptor from 3 up close-on-exec; 0, 1 and 2 pass on.
void CloseOnExecFrom3() {
    if (syscall(__NR_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    const long limit = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (limit > 0 ? limit : 1024); ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// In the grandchild, between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunProgram(char* const* argv, const char* folder, int pipe_out) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (*folder != '\0' && chdir(folder) != 0) ReportAndExit(pipe_out, errno);
    CloseOnExecFrom3();
    execv(argv[0], argv);
    ReportAndExit(pipe_out, errno);
}

}  // namespace

int ProcessSpawner::Spawn(const std::vector<std::string>& argv, const std::string& working_folder) {
    assert(!argv.empty());
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    // No handler of ours may run in the children before they reset them.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t middle = fork();
    if (middle == 0) {
        close(report[0]);
        if (setsid() < 0) ReportAndExit(report[1], errno);
        const pid_t program = fork();
        if (program < 0) ReportAndExit(report[1], errno);
        if (program > 0) _exit(0);  // the program is orphaned: init (or a subreaper) reaps it
        RunProgram(args.data(), working_folder.c_str(), report[1]);
    }
    const int fork_error = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    close(report[1]);
    if (middle < 0) {
        close(report[0]);
        return fork_error;
    }
    // The pipe reaches end of file once both children have exited or exec'd.
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {}
    if (n != static_cast<ssize_t>(sizeof error)) error = 0;
    close(report[0]);
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {}
    return error;
}

std::optional<std::string> FindProgram(std::string_view name, std::string_view search_path) {
    while (!search_path.empty()) {
        const size_t colon = search_path.find(':');
        const std::string_view folder = search_path.substr(0, colon);
        search_path = colon == std::string_view::npos ? std::string_view{} : search_path.substr(colon + 1);
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate = std::string(folder) + "/" + std::string(name);
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace host
