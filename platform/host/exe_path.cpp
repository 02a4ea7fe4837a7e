// The executable's host path, read from /proc/self/exe.
#include "exe_path.h"

#include <unistd.h>

#include <vector>

namespace host {

std::optional<std::string> ExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);  // the link may have been cut: read again with more room
    }
}

}  // namespace host
