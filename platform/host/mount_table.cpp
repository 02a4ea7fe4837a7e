// Parsing /proc/self/mountinfo into the mount table.
#include "mount_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "descriptor.h"

namespace host {
namespace {

// Undoes the kernel's escaping of a mountinfo field: a backslash and three
// octal digits stand for that byte.
std::string Unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](size_t k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

}  // namespace

std::vector<Mount> ParseMountInfo(std::string_view text) {
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    std::vector<Mount> mounts;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::vector<std::string_view> fields = SplitFields(line);
        size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        if (dash + 2 >= fields.size()) continue;
        mounts.push_back(Mount{Unescape(fields[3]), Unescape(fields[4]), Unescape(fields[dash + 1]),
                               Unescape(fields[dash + 2]), std::string(fields[2])});
    }
    return mounts;
}

std::optional<std::vector<Mount>> ReadMountTable() {
    // Read with close-on-exec, so that a program started meanwhile never holds it.
    const Descriptor fd(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT) return std::vector<Mount>{};
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd.get(), chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(chunk, static_cast<size_t>(n));
    if (n < 0) return std::nullopt;
    return ParseMountInfo(text);
}

}  // namespace host
