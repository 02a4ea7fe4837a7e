// Programs that the tests start (the end-to-end tests' programs, a test
// executable run again as a child): an argument vector, an
// environment with overrides, standard input from /dev/null, standard
// output and error read back; killed and reaped when the object goes, and
// killed when the test process dies (a crash leaves no program running).
#ifndef TESTS_SUPPORT_CHILD_PROCESS_H
#define TESTS_SUPPORT_CHILD_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

class ChildProcess {
public:
    // `env` entries "NAME=value" replace or add a variable, a bare "NAME"
    // removes it. Standard output and error go to pipes the test reads.
    // `fd3`, when not -1, is passed to the program as its descriptor 3.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, int fd3 = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status (128 + signal for a signal) once it has ended within
    // `timeout`; nothing while it still runs.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    // Waits up to `timeout` for a whole line of standard output that
    // contains `needle`; lines read on the way are kept in Output().
    bool WaitForLine(const std::string& needle, std::chrono::milliseconds timeout);
    const std::string& Output() const { return out_; }
    // Everything written to standard error so far (all of it after WaitExit).
    const std::string& Errors();
    void Signal(int signal);
    // Processor time used so far (user + system), in clock ticks; -1 when
    // it cannot be read.
    long CpuTicks() const;

private:
    void Drain(int fd, std::string* into);

    pid_t pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    std::optional<int> status_;
    std::string out_;
    std::size_t out_checked_ = 0;
    std::string err_;
};

// The environment of this process with `overrides` applied (see above).
std::vector<std::string> Environment(const std::vector<std::string>& overrides);

}  // namespace e2e

#endif
