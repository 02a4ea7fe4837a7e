// Running one test of a test executable in a child process.
#include "child_test.h"

#include <stdexcept>

#include "child_process.h"

namespace test_support {

// The filter options are appended to the copy of `command`; the second lets a DISABLED_ test run.
ChildTest RunTestInChild(std::vector<std::string> command, const std::string& test,
                         const std::vector<std::string>& env) {
    command.push_back("--gtest_filter=" + test);
    command.push_back("--gtest_also_run_disabled_tests");
    ChildTest result;
    try {
        e2e::ChildProcess child(command, env);
        result.status = child.WaitExit(std::chrono::minutes(1));
        result.output = child.Output();
        result.errors = child.Errors();
    } catch (const std::runtime_error& e) { result.errors = e.what(); }
    return result;
}

}  // namespace test_support
