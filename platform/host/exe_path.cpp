// The executable's host path: the file mapped at the main program's first
// loaded segment, read through /proc/self/maps and /proc/self/map_files,
// else the target of /proc/self/exe.
#include "exe_path.h"

#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace host {
namespace {

std::optional<std::string> ReadLink(const std::string& link) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);  // the link may have been cut: read again with more room
    }
}

// An address in the main program's first loaded segment, which maps the
// start of its file; 0 when there is none. The main program is always the
// first object dl_iterate_phdr reports.
uintptr_t MainProgramAddress() {
    uintptr_t address = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    *static_cast<uintptr_t*>(data) = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
                    break;
                }
            return 1;  // the first object only
        },
        &address);
    return address;
}

// The file mapped at address: its line in /proc/self/maps gives the range,
// whose link in /proc/self/map_files names the file byte for byte (the
// maps line escapes some bytes of a name).
std::optional<std::string> FileMappedAt(uintptr_t address) {
    // Read with stdio: the C++ streams would bring their locale machinery
    // into the executable and its start.
    // Both are let go on every way out, also when a string cannot be made.
    const std::unique_ptr<FILE, int (*)(FILE*)> maps(std::fopen("/proc/self/maps", "re"), std::fclose);
    if (!maps) return std::nullopt;
    struct Line {
        char* text = nullptr;
        ~Line() { std::free(text); }
    } line;
    std::size_t capacity = 0;
    std::optional<std::string> path;
    while (getline(&line.text, &capacity, maps.get()) > 0) {
        uintmax_t start = 0;
        uintmax_t end = 0;
        if (std::sscanf(line.text, "%jx-%jx", &start, &end) != 2) continue;
        if (address < start || address >= end) continue;
        char range[64];
        std::snprintf(range, sizeof range, "%jx-%jx", start, end);
        path = ReadLink(std::string("/proc/self/map_files/") + range);
        break;
    }
    return path;
}

}  // namespace

std::optional<std::string> ExecutablePath() {
    if (const uintptr_t address = MainProgramAddress(); address != 0)
        if (std::optional<std::string> path = FileMappedAt(address)) return path;
    return ReadLink("/proc/self/exe");
}

}  // namespace host
