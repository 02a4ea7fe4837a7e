// Parsing of the .res format and lookup by type, name and language.
//
// A .res file is a sequence of entries, each starting on a four-byte
// boundary: DataSize (4), HeaderSize (4), TYPE and NAME (each 0xFFFF and a
// 16-bit ordinal, or a zero-terminated UTF-16 string), padding to four
// bytes, DataVersion (4), MemoryFlags (2), LanguageId (2), Version (4),
// Characteristics (4); the data follows at HeaderSize, padded to four
// bytes. The file opens with an empty entry of type 0, which is no resource.
#include "resource_directory.h"

#include <cassert>

#include "code_page.h"
#include "resource_bytes.h"
#include "ui_language.h"

namespace kernel {
namespace {

constexpr std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

constexpr std::size_t kFixedHeaderTail = 16;  // DataVersion .. Characteristics

// Parses the entry at `at`; false when it is not well formed.
bool parse_entry(std::span<const std::byte> bytes, std::size_t at, ResourceEntry& entry, std::size_t& next) {
    resource_bytes::Reader sizes(bytes, at);
    const std::uint32_t data_size = sizes.u32();
    const std::uint32_t header_size = sizes.u32();
    if (!sizes.ok()) return false;
    const std::size_t remaining = bytes.size() - at;
    if (header_size % 4 != 0 || header_size < 8 + 4 + 4 + kFixedHeaderTail || header_size > remaining) return false;
    const std::size_t header_end = at + header_size;
    // Every field of the header, the names included, ends inside it.
    resource_bytes::Reader in(bytes.first(header_end), sizes.offset());
    entry.type = in.name_or_ordinal();
    entry.name = in.name_or_ordinal();
    in.align(4);
    entry.data_version = in.u32();
    entry.memory_flags = in.u16();
    entry.language = in.u16();
    entry.version = in.u32();
    entry.characteristics = in.u32();
    if (!in.ok()) return false;
    if (data_size > remaining - header_size) return false;
    entry.data = bytes.subspan(header_end, data_size);
    next = align4(header_end + data_size);
    return true;
}

}  // namespace

std::string ResourceIdText(const ResourceId& id) {
    if (!id.is_ordinal) return utf16_to_utf8(id.name);
    std::string out = "#";
    out += std::to_string(id.ordinal);
    return out;
}

ResourceDirectory ResourceDirectory::parse(std::span<const std::byte> bytes) {
    ResourceDirectory dir;
    std::size_t at = 0;
    while (at < bytes.size()) {
        ResourceEntry entry;
        std::size_t next = 0;
        if (!parse_entry(bytes, at, entry, next)) {
            dir.entries_.clear();
            dir.malformed_at_ = at;
            return dir;
        }
        if (!(entry.type.is_ordinal && entry.type.ordinal == 0)) dir.entries_.push_back(std::move(entry));
        at = next;
    }
    return dir;
}

const ResourceEntry* ResourceDirectory::find_primary(const ResourceId& type, const ResourceId& name,
                                                     std::uint16_t language) const {
    for (const ResourceEntry& e : entries_)
        if ((e.language & 0x3FF) == (language & 0x3FF) && e.type.matches(type) && e.name.matches(name)) return &e;
    return nullptr;
}

const ResourceEntry* ResourceDirectory::find_exact(const ResourceId& type, const ResourceId& name,
                                                   std::uint16_t language) const {
    for (const ResourceEntry& e : entries_)
        if (e.language == language && e.type.matches(type) && e.name.matches(name)) return &e;
    return nullptr;
}

// The languages tried, in order. For a named language (FindResourceExA):
// that language, its primary language with the neutral and then the
// default sublanguage, then the language-neutral forms. For the neutral
// request (FindResourceA), the platform's choice for the user: the neutral
// resource itself, then for each of the user's UI languages that language,
// its primary language with the default sublanguage and then with any;
// then the language-neutral forms, U.S. English, any English, and at last
// whatever language the resource has.
const ResourceEntry* ResourceDirectory::find(const ResourceId& type, const ResourceId& name, std::uint16_t language,
                                             std::span<const std::uint16_t> ui_languages, LookupMiss& miss) const {
    constexpr std::uint16_t kNeutral = 0x0000, kUserDefault = 0x0400, kSystemDefault = 0x0800;
    constexpr std::uint16_t kEnglish = 0x0009;
    auto primary_with = [](std::uint16_t lang, unsigned sub) {
        return static_cast<std::uint16_t>((lang & 0x3FF) | sub << 10);
    };
    const bool neutral_request = (language & 0x3FF) == 0;
    if (!neutral_request) {
        for (std::uint16_t lang :
             {language, primary_with(language, 0), primary_with(language, 1), kNeutral, kUserDefault, kSystemDefault})
            if (const ResourceEntry* e = find_exact(type, name, lang)) return e;
    } else {
        if (const ResourceEntry* e = find_exact(type, name, language)) return e;
        for (std::uint16_t ui : ui_languages) {
            for (std::uint16_t lang : {ui, primary_with(ui, 1)})
                if (const ResourceEntry* e = find_exact(type, name, lang)) return e;
            if (const ResourceEntry* e = find_primary(type, name, ui)) return e;
        }
        for (std::uint16_t lang : {kNeutral, kUserDefault, kSystemDefault, kUsEnglish})
            if (const ResourceEntry* e = find_exact(type, name, lang)) return e;
        if (const ResourceEntry* e = find_primary(type, name, kEnglish)) return e;
    }

    const ResourceEntry* any_language = nullptr;
    bool type_seen = false;
    for (const ResourceEntry& e : entries_) {
        if (!e.type.matches(type)) continue;
        type_seen = true;
        if (e.name.matches(name)) {
            any_language = &e;
            break;
        }
    }
    if (any_language && neutral_request) return any_language;
    miss = entries_.empty() ? LookupMiss::no_resources
           : !type_seen     ? LookupMiss::type
           : !any_language  ? LookupMiss::name
                            : LookupMiss::language;
    return nullptr;
}

std::optional<std::u16string_view> string_in_block(std::span<const std::byte> block, unsigned index) {
    assert(index < 16);
    assert(reinterpret_cast<std::uintptr_t>(block.data()) % alignof(char16_t) == 0);
    resource_bytes::Reader in(block);
    for (unsigned i = 0;; ++i) {
        const std::uint16_t length = in.u16();
        if (!in.ok() || in.remaining() < std::size_t{length} * 2) return std::nullopt;
        if (i == index) {
            // The block is UTF-16 data placed on an even address by the
            // parser's alignment rules, so it can be viewed in place.
            return std::u16string_view(reinterpret_cast<const char16_t*>(block.data() + in.offset()), length);
        }
        in.take(std::size_t{length} * 2);
    }
}

}  // namespace kernel
