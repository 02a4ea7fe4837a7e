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

// Placed by the build around the embedded .res; absent (null) in a binary
// that links no resources.
extern "C" const unsigned char module_resources_begin[] __attribute__((weak));
extern "C" const unsigned char module_resources_end[] __attribute__((weak));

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

// Walking the directory reads every entry's header, and each read of the
// executable's file mapping maps a wide window of the file around it: most
// of the pictures of languages the user does not read would stay in the
// resident set. The pages wholly inside the resources are let go again; the
// few the program reads come back from the file when it reads them. They are
// part of the executable's read-only segment, a mapping of its file that
// nothing writes, so nothing of them is lost.
void release_mapped_pages(const std::byte* begin, const std::byte* end) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

const ResourceDirectory& executable_directory() {
    static const ResourceDirectory directory = [] {
        const auto* begin = reinterpret_cast<const std::byte*>(&module_resources_begin[0]);
        const auto* end = reinterpret_cast<const std::byte*>(&module_resources_end[0]);
        if (!begin || !end || end < begin) return ResourceDirectory{};
        const auto size = static_cast<std::size_t>(end - begin);
        ResourceDirectory parsed = ResourceDirectory::parse(std::span<const std::byte>(begin, size));
        release_mapped_pages(begin, end);
        return parsed;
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
