// Module handles and the resource directory behind each. The executable is
// one module, whose resources are the bytes linked between the symbols
// module_resources_begin and module_resources_end (none when the binary
// links no resources). Tests and tools add modules made from any byte span
// through ResourceModule. Internal to the layer.
#ifndef KERNEL_MODULE_TABLE_H
#define KERNEL_MODULE_TABLE_H

#include <cstddef>
#include <span>

#include "resource_directory.h"
#include "windef.h"

namespace kernel {

// The executable's module handle (what GetModuleHandleA(NULL) returns):
// non-null and the same for the life of the process.
HMODULE executable_module();

// The parsed resources of a module; NULL names the executable. nullptr for
// a handle that names no live module.
const ResourceDirectory* module_directory(HMODULE module);

// Asks for `handler` to be called with a module's handle each time a module
// goes, after it has left the table (module_directory no longer knows it),
// so that what is kept by module handle can be dropped with it. Handlers
// stay for the process; each is called on the thread that ends the module.
using ModuleGoneHandler = void (*)(HMODULE module);
void on_module_gone(ModuleGoneHandler handler);

// A module whose resources are the given .res bytes, registered for as long
// as the object lives. The bytes must outlive it and start on a four-byte
// boundary (as a .res file read into memory does). The handle is non-null
// and unique while the object lives.
class ResourceModule {
public:
    explicit ResourceModule(std::span<const std::byte> res_bytes);
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HMODULE handle() const;
    const ResourceDirectory& directory() const { return directory_; }

private:
    ResourceDirectory directory_;
};

}  // namespace kernel

#endif
