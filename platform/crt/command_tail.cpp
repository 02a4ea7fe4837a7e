// Builds the command-line tail that WinMain receives.
#include "command_tail.h"

namespace crt {
namespace {

void AppendQuoted(const std::string& arg, std::string* out) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
        *out += arg;
        return;
    }
    *out += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only before a quote.
        out->append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        *out += c;
    }
    out->append(backslashes * 2, '\\');  // before the closing quote
    *out += '"';
}

}  // namespace

std::string CommandTail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        AppendQuoted(argv[i], &tail);
    }
    return tail;
}

}  // namespace crt
