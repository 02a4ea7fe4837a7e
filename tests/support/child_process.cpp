// Starting, reading and reaping the programs of the end-to-end tests.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

// Copies every entry of this process's environment, then applies the overrides in order, each
// removing any entry named like it and adding it back only when it holds '='. With {"LANG=C",
// "DISPLAY"}, LANG is replaced and DISPLAY removed; when a name repeats, the last override wins.
std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& o : overrides) {
        const std::string name = o.substr(0, o.find('='));
        // The match is on "NAME=", so removing "PATH" leaves "PATHEXT=..." alone.
        std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
        if (o.find('=') != std::string::npos) env.push_back(o);
    }
    return env;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, int fd3) {
    int out[2];
    int err[2];
    int exec_error[2];  // the child's errno where exec fails; closed by exec
    // With close-on-exec on every pipe, the program keeps only the copies dup2 makes below, and
    // the exec_error write end closes when exec succeeds.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || pipe2(exec_error, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> environment = Environment(env);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Taken before fork so that the child can tell whether its parent had already died before the
    // death signal was requested.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The program dies with the test: a test that crashes or is killed
        // leaves no server, window manager or launcher behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that exited between fork and prctl would never deliver the death signal, so the
        // child quits at once.
        if (getppid() != parent) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0) _exit(127);
        // dup2(3, 3) would change nothing and leave descriptor 3 closing at exec, so its
        // close-on-exec flag is cleared directly.
        if (fd3 == 3) {
            fcntl(3, F_SETFD, 0);
        } else if (fd3 != -1 && dup2(fd3, 3) < 0) {
            _exit(127);
        }
        execvpe(args[0], args.data(), envp.data());
        const int error = errno;
        // The write's result is ignored: the child exits with 127 either way.
        [[maybe_unused]] const ssize_t n = write(exec_error[1], &error, sizeof error);
        _exit(127);
    }
    // Without closing its own write ends, the parent would never see end of file on these pipes.
    close(out[1]);
    close(err[1]);
    close(exec_error[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
    int error = 0;
    ssize_t n;
    // Blocks until the child reports an exec error or the write end closes at exec or exit, so n
    // is 0 after a good start. A child that quits with 127 before exec (a failed dup2) also gives
    // 0, and that 127 shows up only in WaitExit.
    do { n = read(exec_error[0], &error, sizeof error); } while (n < 0 && errno == EINTR);
    close(exec_error[0]);
    if (pid_ < 0 || n > 0) {
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

// Only a child not yet reaped is killed, since a reaped child's pid may already name another
// process.
ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(out_fd_);
    close(err_fd_);
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0 && !status_) kill(pid_, signal);
}

// Polls with no timeout and reads 4096-byte chunks until nothing is ready, end of file or an
// error, so it never blocks.
void ChildProcess::Drain(int fd, std::string* into) {
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        into->append(buffer, static_cast<std::size_t>(n));
    }
}

// Draining on each 10 ms turn keeps a chatty child from blocking on a full pipe. A SIGKILL gives
// 128 + 9 = 137. Once status_ is set, later calls only drain and return it.
std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        Drain(out_fd_, &out_);
        Drain(err_fd_, &err_);
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
    Drain(out_fd_, &out_);
    Drain(err_fd_, &err_);
    return status_;
}

// Only complete lines after out_checked_ are scanned, each once across calls. With "ready\npart"
// and needle "ready", it returns true with out_checked_ 6, and "part" waits for its newline.
bool ChildProcess::WaitForLine(const std::string& needle, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Drain(out_fd_, &out_);
        std::size_t eol;
        while ((eol = out_.find('\n', out_checked_)) != std::string::npos) {
            const bool found = out_.substr(out_checked_, eol - out_checked_).find(needle) != std::string::npos;
            out_checked_ = eol + 1;
            if (found) return true;
        }
        if (std::chrono::steady_clock::now() >= end) return false;
        pollfd p{out_fd_, POLLIN, 0};
        // A hung-up pipe makes poll return at once, so the extra sleep keeps the loop from
        // spinning until the timeout.
        if (poll(&p, 1, 20) > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN)) {
            std::this_thread::sleep_for(20ms);  // the program closed its output
        }
    }
}

long ChildProcess::CpuTicks() const {
    char text[1024] = {};
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
    if (!stat) return -1;
    const std::size_t n = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    // After the command name in parentheses: state is field 3, utime 14, stime 15.
    const char* p = std::strrchr(text, ')');
    if (!p || n == 0) return -1;
    long utime = 0, stime = 0;
    // The last ')' is used because the command name may itself hold ')' or spaces; the format
    // skips the state and the ten fields 4 to 13.
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2) return -1;
    return utime + stime;
}

// Drains first, so it includes whatever has arrived without waiting for more.
const std::string& ChildProcess::Errors() {
    Drain(err_fd_, &err_);
    return err_;
}

}  // namespace e2e
