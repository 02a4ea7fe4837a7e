// The first bytes of a file, as the kernel reads them to tell how it is
// run: an ELF image, a "#!" script (and the interpreter its line names),
// or neither. Internal to the shell library (and its fuzzing harness).
#ifndef SHELL_PROGRAM_HEAD_H
#define SHELL_PROGRAM_HEAD_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// As many bytes as the kernel looks at for a "#!" line.
inline constexpr std::size_t kHeadSize = 256;

// Up to kHeadSize bytes from the start of the file open on fd (fewer only
// where the file is shorter); nothing, with errno set, when it cannot be
// read. Reads with pread: the file offset is left alone.
std::optional<std::string> ReadHead(int fd);

enum class HeadKind {
    Script,  // starts with "#!"
    Image,   // starts with the ELF magic
    Other,
};
HeadKind KindOfHead(std::string_view head);

// {interpreter, [argument]} of a script's "#!" line, split as the kernel
// splits it: the line ends at a line feed, a NUL or the head's end; the
// interpreter runs up to the first blank (space, tab; a carriage return
// too, for a script written on Windows) and the rest, trimmed, is one
// argument. Empty when the line names no interpreter or head is no script.
std::vector<std::string> SplitInterpreterLine(std::string_view head);

}  // namespace shell

#endif
