// The executable's host path: the file mapped at the main program's first
// loaded segment, read through /proc/self/map_files (the segment's range
// from its program header, else from /proc/self/maps), else the target of
// /proc/self/exe.
#include "exe_path.h"

#include <link.h>
#include <unistd.h>

#include <cerrno>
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

// The main program's first loaded segment, which maps the start of its
// file: its address and the end of its file bytes in memory; none when
// there is none. The main program is always the first object
// dl_iterate_phdr reports.
struct FirstSegment {
    uintptr_t start = 0;
    uintptr_t file_end = 0;
};
FirstSegment MainProgramSegment() {
    FirstSegment segment;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    auto& found = *static_cast<FirstSegment*>(data);
                    found.start = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
                    found.file_end = found.start + info->dlpi_phdr[i].p_filesz;
                    break;
                }
            return 1;  // the first object only
        },
        &segment);
    return segment;
}

std::optional<std::string> MapFilesLink(uintptr_t start, uintptr_t end) {
    char range[64];
    std::snprintf(range, sizeof range, "%jx-%jx", static_cast<std::uintmax_t>(start), static_cast<std::uintmax_t>(end));
    return ReadLink(std::string("/proc/self/map_files/") + range);
}

// The file mapped at address: its line in /proc/self/maps gives the range,
// whose link in /proc/self/map_files names the file byte for byte (the
// maps line escapes some bytes of a name).
std::optional<std::string> FileMappedAt(uintptr_t address) {
    // Read with stdio: the C++ streams would bring their locale machinery
    // into the executable and its start.
    // Both are let go on every way out, also when a string cannot be made.
    const std::unique_ptr<FILE, int (*)(FILE*)> maps(std::fopen("/proc/self/maps", "re"), std::fclose);
    if (!maps) return std::nullopt;  // errno tells why
    struct Line {
        char* text = nullptr;
        ~Line() { std::free(text); }
    } line;
    std::size_t capacity = 0;
    std::optional<std::string> path;
    ssize_t length;
    while ((length = getline(&line.text, &capacity, maps.get())) > 0) {
        const std::optional<MappedRange> mapped = ParseMapsRange({line.text, static_cast<std::size_t>(length)});
        if (!mapped || address < mapped->start || address >= mapped->end) continue;
        path = MapFilesLink(mapped->start, mapped->end);
        break;
    }
    return path;
}

// A hexadecimal number of 1 to 16 digits at the start of text, which it
// leaves after the number.
std::optional<std::uintmax_t> TakeHex(std::string_view& text) {
    std::uintmax_t value = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && digits < 17; ++digits) {
        const char c = text[digits];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) break;
        value = value << 4 | static_cast<std::uintmax_t>(digit);
    }
    if (digits == 0 || digits > 16) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

}  // namespace

std::optional<MappedRange> ParseMapsRange(std::string_view line) {
    const std::optional<std::uintmax_t> start = TakeHex(line);
    if (!start || line.empty() || line.front() != '-') return std::nullopt;
    line.remove_prefix(1);
    const std::optional<std::uintmax_t> end = TakeHex(line);
    if (!end || (!line.empty() && line.front() != ' ' && line.front() != '\n')) return std::nullopt;
    return MappedRange{*start, *end};
}

std::optional<std::string> ExecutablePath() {
    if (const FirstSegment segment = MainProgramSegment(); segment.start != 0) {
        // The segment's mapping is most often exactly its pages, whose link
        // is then there to read without the list of all mappings.
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const uintptr_t start = segment.start & ~(page - 1);
        const uintptr_t end = (segment.file_end + page - 1) & ~(page - 1);
        if (std::optional<std::string> path = MapFilesLink(start, end)) return path;
        if (std::optional<std::string> path = FileMappedAt(segment.start)) return path;
        // Out of descriptors or memory: /proc/self/exe may name the loader
        // that started the program, so it is no answer either.
        if (errno == EMFILE || errno == ENFILE || errno == ENOMEM) return std::nullopt;
    }
    return ReadLink("/proc/self/exe");
}

}  // namespace host
