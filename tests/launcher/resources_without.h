// A resource module that is the launcher's embedded set without one
// resource: a .res byte image of every entry of the set but that one (in
// every language), in their order, registered as a module for as long as the object lives. Each
// entry is its header (starting with the data size and the header size) and
// its data, padded to four bytes.
#ifndef TESTS_LAUNCHER_RESOURCES_WITHOUT_H
#define TESTS_LAUNCHER_RESOURCES_WITHOUT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "embedded_resources.h"
#include "module_table.h"
#include "windows.h"

class ResourcesWithout {
public:
    // Leaves out resource `id` of the ordinal type `type`, in every language
    // the set has it in (U.S. English at least).
    ResourcesWithout(std::uint16_t type, std::uint16_t id) {
        const kernel::ResourceDirectory* all = kernel::module_directory(GetModuleHandleA(nullptr));
        EXPECT_NE(all->find_exact(kernel::ResourceId::from_ordinal(type), kernel::ResourceId::from_ordinal(id), 1033),
                  nullptr);
        // The entries as they lie in the .res (the module's own directory
        // serves its small entries from the build's index instead).
        const std::span<const std::byte> embedded = test_support::EmbeddedResources();
        const kernel::ResourceDirectory walked = kernel::ResourceDirectory::parse(embedded);
        std::vector<const std::byte*> drop;
        for (const kernel::ResourceEntry& e : walked.entries())
            if (e.type.is_ordinal && e.type.ordinal == type && e.name.is_ordinal && e.name.ordinal == id)
                drop.push_back(e.data.data());
        const std::byte* at = embedded.data();
        const std::byte* const end = at + embedded.size();
        while (end - at >= 8) {
            std::uint32_t dataSize = 0, headerSize = 0;
            std::memcpy(&dataSize, at, 4);
            std::memcpy(&headerSize, at + 4, 4);
            const std::size_t size = (std::size_t{headerSize} + dataSize + 3u) & ~std::size_t{3};
            if (std::find(drop.begin(), drop.end(), at + headerSize) == drop.end())
                bytes_.insert(bytes_.end(), at, at + size);
            at += size;
        }
        module_ = std::make_unique<kernel::ResourceModule>(std::span<const std::byte>(bytes_));
    }
    HINSTANCE handle() const { return module_->handle(); }

private:
    std::vector<std::byte> bytes_;
    std::unique_ptr<kernel::ResourceModule> module_;
};

#endif
