// One test of a test executable run again in a process of its own: with
// another environment (a code page, a report file), under another name or
// through the program loader. The child's side is a test named DISABLED_...
// (so that it never passes on its own) or any ordinary test; the parent
// asks for it by its full GoogleTest name and reads what it reported: its
// exit status and its standard output, or a file the test names.
#ifndef TESTS_SUPPORT_CHILD_TEST_H
#define TESTS_SUPPORT_CHILD_TEST_H

#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ChildTest {
    // The exit status (128 + signal for a signal); none when the child
    // could not be started or was still running after a minute (then
    // killed).
    std::optional<int> status;
    std::string output;  // its standard output (GoogleTest's report and what the test printed)
    std::string errors;  // its standard error, or why it could not be started
};

// Runs `command` (the executable, or the loader and the executable) with
// the GoogleTest options that run only the test `test`, disabled or not.
// `env` entries "NAME=value" replace or add a variable of this process's
// environment, a bare "NAME" removes it. Waits for the child's end.
ChildTest RunTestInChild(std::vector<std::string> command, const std::string& test,
                         const std::vector<std::string>& env = {});

}  // namespace test_support

#endif
