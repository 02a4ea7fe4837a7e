// Reading a file's head and splitting its "#!" line.
#include "program_head.h"

#include <unistd.h>

#include <cerrno>

namespace shell {

std::optional<std::string> ReadHead(int fd) {
    std::string head(kHeadSize, '\0');
    std::size_t filled = 0;
    while (filled < head.size()) {
        // Reads at the offset already filled, since pread may return fewer bytes than asked.
        const ssize_t n = pread(fd, head.data() + filled, head.size() - filled, static_cast<off_t>(filled));
        // An interrupted read is retried; a read of 0 means end of file and leaves a shorter head.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    head.resize(filled);
    return head;
}

HeadKind KindOfHead(std::string_view head) {
    if (head.substr(0, 2) == "#!") return HeadKind::Script;
    // The literal is split so that the hex escape does not swallow the E that follows.
    if (head.substr(0, 4) == std::string_view("\x7f"
                                              "ELF",
                                              4))
        return HeadKind::Image;
    return HeadKind::Other;
}

std::vector<std::string> SplitInterpreterLine(std::string_view head) {
    std::vector<std::string> argv;
    if (KindOfHead(head) != HeadKind::Script) return argv;
    std::string_view line = head.substr(2);
    // The two-character view includes the NUL; with neither present, the whole rest of the head
    // stays.
    line = line.substr(0, line.find_first_of(std::string_view("\n\0", 2)));
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    std::size_t end = 0;
    while (end < line.size() && !blank(line[end])) ++end;
    // For example, "#! /bin/sh -e x" followed by a line feed trims to "/bin/sh -e x" and gives
    // {"/bin/sh", "-e x"}.
    if (end == 0) return argv;
    argv.emplace_back(line.substr(0, end));
    while (end < line.size() && blank(line[end])) ++end;
    if (end < line.size()) argv.emplace_back(line.substr(end));
    return argv;
}

}  // namespace shell
