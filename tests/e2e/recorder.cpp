// A stand-in for a program on the medium (Setup, Patch): appends one line
// about how it was started to the file $E2E_RECORD: its file name, process
// id, session id, parent, working folder and open descriptors. Then it
// stays alive for up to 20 s (until killed), so that a test can see it
// outlive the launcher.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int, char** argv) {
    const char* record = std::getenv("E2E_RECORD");
    if (!record) return 1;
    std::string fds;
    if (DIR* dir = opendir("/proc/self/fd")) {
        const int own = dirfd(dir);
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.' || std::atoi(e->d_name) == own) continue;
            if (!fds.empty()) fds += ',';
            fds += e->d_name;
        }
        closedir(dir);
    }
    char cwd[4096] = {};
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    const char* slash = std::strrchr(argv[0], '/');
    std::string line = "start ";
    line += slash ? slash + 1 : argv[0];
    line += " pid=" + std::to_string(getpid()) + " sid=" + std::to_string(getsid(0)) +
            " ppid=" + std::to_string(getppid()) + " fds=" + fds + " cwd=" + cwd + "\n";
    const int fd = open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    close(fd);
    sleep(20);
    return 0;
}
