// The command-line tail: arguments joined by spaces, quoted only where a
// Windows program's parser needs it, so that it splits back into the same
// arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_tail.h"

namespace {

std::string TailOf(std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("launcher")};
    for (std::string& a : args) argv.push_back(a.data());
    return crt::CommandTail(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandTail, QuotesOnlyWhatTheParserNeedsAndEscapesQuotesWithTheirBackslashes) {
    struct Case {
        std::vector<std::string> args;
        std::string tail;
    } const cases[] = {
        {{}, ""},
        {{"/s"}, "/s"},
        {{"a", "b"}, "a b"},
        {{""}, "\"\""},
        {{"two words"}, "\"two words\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"C:\\dir\\"}, "C:\\dir\\"},              // no quotes needed: backslashes stay as they are
        {{"C:\\my dir\\"}, "\"C:\\my dir\\\\\""},  // doubled before the closing quote
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},            // backslash then quote: both escaped
        {{"x y", "", "z"}, "\"x y\" \"\" z"},
    };
    for (const Case& c : cases) EXPECT_EQ(TailOf(c.args), c.tail) << "argument count " << c.args.size();
}

}  // namespace
