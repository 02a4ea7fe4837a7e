// Owning a descriptor, a directory stream or a stdio stream: each is closed
// however its scope is left, an allocation that fails on the way included.
// Internal to the host folder and the folders that build on it.
#ifndef HOST_DESCRIPTOR_H
#define HOST_DESCRIPTOR_H

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace host {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirStream = std::unique_ptr<DIR, DirCloser>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileStream = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace host

#endif
