// Fuzzes the head reader and the "#!" line splitter: the input is the
// file (in a memory file, read through its descriptor); its head is
// classified and, for a script, split into the interpreter's arguments.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "program_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("program-head", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    const std::optional<std::string> head = shell::ReadHead(fd);
    if (!head || head->size() > shell::kHeadSize) __builtin_trap();
    const std::vector<std::string> argv = shell::SplitInterpreterLine(*head);
    if (argv.size() > 2 || (shell::KindOfHead(*head) != shell::HeadKind::Script && !argv.empty())) __builtin_trap();
    for (const std::string& arg : argv)
        if (arg.empty() || arg.find('\0') != std::string::npos || arg.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
