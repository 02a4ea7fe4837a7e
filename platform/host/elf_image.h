// What the header of an ELF image says about how it is started.
#ifndef HOST_ELF_IMAGE_H
#define HOST_ELF_IMAGE_H

#include <optional>
#include <string>

namespace host {

// The program interpreter (the dynamic loader) that the ELF image at the
// host path names in its PT_INTERP program header: an absolute path, as
// the kernel would run it for an exec of the image. Nothing when the file
// cannot be read, is no ELF image of this host's byte order, names no
// interpreter (a static program, a library) or its headers are damaged
// (out of the file, an unterminated or relative interpreter path).
std::optional<std::string> ProgramInterpreter(const std::string& path);

}  // namespace host

#endif
