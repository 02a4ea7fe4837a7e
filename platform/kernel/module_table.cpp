// The table of live modules and GetModuleHandleA. A module handle is the
// address of its resource directory, so it is non-null and stable.
#include "module_table.h"

#include <cassert>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "winbase.h"

// Placed by the build around the embedded .res and around its index
// (cmake/resources.cmake); absent (null) in a binary that links no
// resources.
extern "C" const unsigned char module_resources_begin[] __attribute__((weak));
extern "C" const unsigned char module_resources_end[] __attribute__((weak));
extern "C" const unsigned char module_resource_index_begin[] __attribute__((weak));
extern "C" const unsigned char module_resource_index_end[] __attribute__((weak));

namespace kernel {
namespace {

std::mutex& table_lock() {
    static std::mutex lock;
    return lock;
}
std::set<const ResourceDirectory*>& live_modules() {
    static std::set<const ResourceDirectory*> modules;
    return modules;
}
std::vector<ModuleGoneHandler>& gone_handlers() {
    static std::vector<ModuleGoneHandler> handlers;
    return handlers;
}

std::span<const std::byte> linked_bytes(const unsigned char* begin, const unsigned char* end) {
    const auto* b = reinterpret_cast<const std::byte*>(begin);
    const auto* e = reinterpret_cast<const std::byte*>(end);
    if (!b || !e || e < b) return {};
    return {b, static_cast<std::size_t>(e - b)};
}

// The executable's resources are part of its read-only segment, a mapping
// of its file, read from the disc page by page as they are touched. Read
// ahead as usual, each touch would read a wide window around it: a picture's
// header would bring in much of the pictures beside it, of languages the
// user does not read. Marked for random access, a touch reads its own page
// only; what is drawn is read whole when it is loaded (BringIn).
void ReadOnlyWhatIsTouched(std::span<const std::byte> bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(bytes.data()) & ~(page - 1);
    const std::uintptr_t last =
        (reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size()) + page - 1) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_RANDOM);
}

// The directory comes from the build's index, which holds every entry's
// header and the small entries' data together, so that finding a resource
// touches none of the .res; without an index the .res itself is walked.
const ResourceDirectory& executable_directory() {
    static const ResourceDirectory directory = [] {
        const std::span<const std::byte> bytes = linked_bytes(module_resources_begin, module_resources_end);
        const std::span<const std::byte> index = linked_bytes(module_resource_index_begin, module_resource_index_end);
        if (bytes.empty()) return ResourceDirectory{};
        ReadOnlyWhatIsTouched(bytes);
        // The index is read whole, in one read of its own bytes.
        WIN32_MEMORY_RANGE_ENTRY range{const_cast<std::byte*>(index.data()), index.size()};
        if (!index.empty()) PrefetchVirtualMemory(GetCurrentProcess(), 1, &range, 0);
        return index.empty() ? ResourceDirectory::parse(bytes) : ResourceDirectory::from_index(index, bytes);
    }();
    return directory;
}

HMODULE to_handle(const ResourceDirectory* directory) {
    return reinterpret_cast<HMODULE>(const_cast<ResourceDirectory*>(directory));
}

}  // namespace

HMODULE executable_module() { return to_handle(&executable_directory()); }

const ResourceDirectory* module_directory(HMODULE module) {
    if (!module || module == executable_module()) return &executable_directory();
    const auto* directory = reinterpret_cast<const ResourceDirectory*>(module);
    const std::lock_guard guard(table_lock());
    return live_modules().contains(directory) ? directory : nullptr;
}

ResourceModule::ResourceModule(std::span<const std::byte> res_bytes) : directory_(ResourceDirectory::parse(res_bytes)) {
    assert(reinterpret_cast<std::uintptr_t>(res_bytes.data()) % 4 == 0);
    const std::lock_guard guard(table_lock());
    live_modules().insert(&directory_);
}

void on_module_gone(ModuleGoneHandler handler) {
    const std::lock_guard guard(table_lock());
    gone_handlers().push_back(handler);
}

ResourceModule::~ResourceModule() {
    std::vector<ModuleGoneHandler> handlers;
    {
        const std::lock_guard guard(table_lock());
        live_modules().erase(&directory_);
        handlers = gone_handlers();
    }
    for (ModuleGoneHandler handler : handlers) handler(handle());
}

HMODULE ResourceModule::handle() const { return to_handle(&directory_); }

}  // namespace kernel

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    if (lpModuleName) {
        // The layer loads no libraries: the executable is its only module.
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return kernel::executable_module();
}
