// The stand-in for a medium's installer and upgrade program in the media
// tests: records how it was started (working folder, the file the kernel
// runs, argument vector) in a file of its own in the folder
// $MEDIA_RECORDS, and ends. Fields are separated by NUL bytes, so that any
// byte of a path survives; the file appears whole (written, then renamed).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Link(const char* path) {
    char buffer[4096];
    const ssize_t n = readlink(path, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("MEDIA_RECORDS");
    if (folder == nullptr) return 2;
    char cwd[4096];
    std::string record = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
    record += '\0' + Link("/proc/self/exe");
    for (int i = 0; i < argc; ++i) record += '\0' + std::string(argv[i]);
    const std::string path = std::string(folder) + "/program." + std::to_string(getpid());
    FILE* file = std::fopen((path + ".tmp").c_str(), "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(record.data(), 1, record.size(), file) == record.size();
    if (std::fclose(file) != 0 || !written) return 1;
    return std::rename((path + ".tmp").c_str(), path.c_str()) == 0 ? 0 : 1;
}
