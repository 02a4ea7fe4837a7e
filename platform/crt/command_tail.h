// The Windows command-line tail of a POSIX argument vector.
#ifndef CRT_COMMAND_TAIL_H
#define CRT_COMMAND_TAIL_H

#include <string>

namespace crt {

// argv[1..] joined by single spaces, the way a Windows starter writes a
// command line: an argument that is empty or holds a space, a tab or a
// double quote is put in double quotes, with its quotes (and the
// backslashes before them) escaped by backslashes. Empty for no arguments.
std::string CommandTail(int argc, char** argv);

}  // namespace crt

#endif
