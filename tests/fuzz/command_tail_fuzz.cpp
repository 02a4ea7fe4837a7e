// Fuzzes the command-line tail: any argument vector is joined into a tail
// that a Windows command-line parser splits back into the same arguments.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "command_tail.h"

namespace {

// The Windows rules for splitting a command line: arguments end at spaces
// and tabs outside quotes; 2n backslashes before a quote are n backslashes
// and the quote opens or closes quoting, 2n+1 are n and a literal quote;
// backslashes before anything else are themselves.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> args;
    std::string current;
    bool in_argument = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        std::size_t backslashes = 0;
        while (i < line.size() && line[i] == '\\') {
            ++backslashes;
            ++i;
        }
        if (i < line.size() && line[i] == '"') {
            current.append(backslashes / 2, '\\');
            if (backslashes % 2) {
                current += '"';
            } else {
                quoted = !quoted;
            }
            in_argument = true;
            continue;
        }
        current.append(backslashes, '\\');
        if (backslashes) in_argument = true;
        if (i == line.size()) break;
        const char c = line[i];
        if ((c == ' ' || c == '\t') && !quoted) {
            if (in_argument) args.push_back(current);
            current.clear();
            in_argument = false;
        } else {
            current += c;
            in_argument = true;
        }
    }
    if (in_argument) args.push_back(current);
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<std::string> args = {"program"};
    while (input.remaining_bytes() > 0 && args.size() < 16) {
        std::string arg = input.ConsumeRandomLengthString(64);
        arg.resize(std::char_traits<char>::length(arg.c_str()));  // an argument ends at a zero byte
        args.push_back(arg);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string tail = crt::CommandTail(static_cast<int>(args.size()), argv.data());
    const std::vector<std::string> back = Split(tail);
    if (back != std::vector<std::string>(args.begin() + 1, args.end())) {
        std::fprintf(stderr, "the tail [%s] splits into %zu arguments, not %zu\n", tail.c_str(), back.size(),
                     args.size() - 1);
        __builtin_trap();
    }
    return 0;
}
