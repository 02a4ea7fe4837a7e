// A process that may open no more files, for as long as one of these
// lives: the soft limit on descriptors is lowered to a few above those
// open and the rest are taken, as a starved process finds them.
#ifndef TESTS_SUPPORT_DESCRIPTOR_STARVATION_H
#define TESTS_SUPPORT_DESCRIPTOR_STARVATION_H

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

class DescriptorStarvation {
public:
    DescriptorStarvation() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        int highest = 0;
        for (int fd = 0; fd < 4096; ++fd)
            if (fcntl(fd, F_GETFD) != -1) highest = fd;
        rlimit low = saved_;
        low.rlim_cur = static_cast<rlim_t>(highest) + 8;
        setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    }
    ~DescriptorStarvation() {
        for (int fd : taken_) close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    DescriptorStarvation(const DescriptorStarvation&) = delete;
    DescriptorStarvation& operator=(const DescriptorStarvation&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

#endif
