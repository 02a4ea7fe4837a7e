// The resource directory of a module: a parsed view of the bytes of a
// compiled .res file (the format resource compilers write), and the lookup
// of one resource by type, name and language. Internal to the layer; the
// Win32 surface over it is FindResourceA and its companions.
#ifndef KERNEL_RESOURCE_DIRECTORY_H
#define KERNEL_RESOURCE_DIRECTORY_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resource_bytes.h"

namespace kernel {

// A resource type or name: a 16-bit ordinal, or a UTF-16 string as stored,
// with from_ordinal, from_name and matches (resource_bytes.h).
using ResourceId = resource_bytes::NameOrOrdinal;

// "#5" for ordinal 5 or the name itself, as UTF-8; for listings.
std::string ResourceIdText(const ResourceId& id);

// One resource as the .res entry header describes it. `data` points into
// the bytes the directory was parsed from.
struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    std::uint16_t language = 0;
    std::uint16_t memory_flags = 0;
    std::uint32_t data_version = 0;
    std::uint32_t version = 0;
    std::uint32_t characteristics = 0;
    std::span<const std::byte> data;
};

// Why a lookup found nothing, from the widest miss to the narrowest; each
// maps onto one ERROR_RESOURCE_* code.
enum class LookupMiss { no_resources, type, name, language };

class ResourceDirectory {
public:
    ResourceDirectory() = default;

    // Parses the bytes, which must outlive the directory. Every field is
    // bounds-checked: bytes that are not a well-formed .res give an empty
    // directory, with the offset of the first bad entry in malformed_at().
    static ResourceDirectory parse(std::span<const std::byte> bytes);
    // The same directory from the .res file's index (the build's, written
    // by cmake/resource_index.cmake: each entry's header, and the small
    // entries' data), reading neither the .res bytes nor any resource's
    // data; the other entries' data point into `bytes`. Both must outlive
    // the directory. An index that does not describe well-formed entries
    // within `bytes` gives what parse(bytes) gives.
    static ResourceDirectory from_index(std::span<const std::byte> index, std::span<const std::byte> bytes);

    const std::vector<ResourceEntry>& entries() const { return entries_; }
    std::optional<std::size_t> malformed_at() const { return malformed_at_; }

    // The resource of this type and name in exactly this language.
    const ResourceEntry* find_exact(const ResourceId& type, const ResourceId& name, std::uint16_t language) const;
    // The first resource of this type and name in any sublanguage of the
    // primary language of `language`.
    const ResourceEntry* find_primary(const ResourceId& type, const ResourceId& name, std::uint16_t language) const;
    // The resource of this type and name in the first language of the
    // preference order the loader uses for `language` (see the .cpp); a
    // neutral `language` orders by `ui_languages`, the user's in order of
    // preference. On a miss, `miss` says which part matched nothing.
    const ResourceEntry* find(const ResourceId& type, const ResourceId& name, std::uint16_t language,
                              std::span<const std::uint16_t> ui_languages, LookupMiss& miss) const;

private:
    std::vector<ResourceEntry> entries_;
    std::optional<std::size_t> malformed_at_;
};

// The string-table block that holds string `id`, and the index within it.
constexpr std::uint16_t string_block_of(unsigned id) { return static_cast<std::uint16_t>(id / 16 + 1); }
constexpr unsigned string_index_of(unsigned id) { return id % 16; }

// The counted UTF-16 string at `index` (0 to 15) of a string-table block;
// empty for an empty entry, nullopt where the block is cut short.
std::optional<std::u16string_view> string_in_block(std::span<const std::byte> block, unsigned index);

}  // namespace kernel

#endif
