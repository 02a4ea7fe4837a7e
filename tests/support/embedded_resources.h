// The resource bytes embedded in the test executable (cmake/resources.cmake):
// what the kernel serves as the module's resources, for tests that read
// them directly or make a module of them with some left out. The test links
// a resources object (launcher_resources or the class library's).
#ifndef TESTS_SUPPORT_EMBEDDED_RESOURCES_H
#define TESTS_SUPPORT_EMBEDDED_RESOURCES_H

#include <cstddef>
#include <span>

extern "C" const unsigned char module_resources_begin[];
extern "C" const unsigned char module_resources_end[];

namespace test_support {

inline std::span<const std::byte> EmbeddedResources() {
    const auto* begin = reinterpret_cast<const std::byte*>(module_resources_begin);
    const auto* end = reinterpret_cast<const std::byte*>(module_resources_end);
    return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace test_support

#endif
