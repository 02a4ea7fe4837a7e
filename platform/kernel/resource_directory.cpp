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

namespace kernel {
namespace {

// Reads little-endian values from a byte span; every read checks the end.
class Reader {
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    bool u16(std::size_t at, std::uint16_t& out) const {
        if (at > bytes_.size() || bytes_.size() - at < 2) return false;
        out = static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes_[at]) |
                                         std::to_integer<unsigned>(bytes_[at + 1]) << 8);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& out) const {
        std::uint16_t lo = 0, hi = 0;
        if (!u16(at, lo) || !u16(at + 2, hi)) return false;
        out = static_cast<std::uint32_t>(lo) | static_cast<std::uint32_t>(hi) << 16;
        return true;
    }
    // A TYPE or NAME field starting at `at`, which must end by `limit`;
    // `at` moves past it.
    bool id(std::size_t& at, std::size_t limit, ResourceId& out) const {
        std::uint16_t first = 0;
        if (at + 2 > limit || !u16(at, first)) return false;
        if (first == 0xFFFF) {
            std::uint16_t ordinal = 0;
            if (at + 4 > limit || !u16(at + 2, ordinal)) return false;
            out = ResourceId::from_ordinal(ordinal);
            at += 4;
            return true;
        }
        std::u16string name;
        for (std::size_t p = at;; p += 2) {
            std::uint16_t unit = 0;
            if (p + 2 > limit || !u16(p, unit)) return false;  // no terminator inside the header
            if (unit == 0) {
                at = p + 2;
                out = ResourceId::from_name(std::move(name));
                return true;
            }
            name.push_back(static_cast<char16_t>(unit));
        }
    }

private:
    std::span<const std::byte> bytes_;
};

constexpr std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

constexpr std::size_t kFixedHeaderTail = 16;  // DataVersion .. Characteristics

// Parses the entry at `at`; false when it is not well formed.
bool parse_entry(const Reader& in, std::span<const std::byte> bytes, std::size_t at,
                 ResourceEntry& entry, std::size_t& next) {
    std::uint32_t data_size = 0, header_size = 0;
    if (!in.u32(at, data_size) || !in.u32(at + 4, header_size)) return false;
    const std::size_t remaining = bytes.size() - at;
    if (header_size % 4 != 0 || header_size < 8 + 4 + 4 + kFixedHeaderTail || header_size > remaining)
        return false;
    const std::size_t header_end = at + header_size;
    std::size_t p = at + 8;
    if (!in.id(p, header_end, entry.type) || !in.id(p, header_end, entry.name)) return false;
    p = align4(p);
    if (p + kFixedHeaderTail > header_end) return false;
    in.u32(p, entry.data_version);
    in.u16(p + 4, entry.memory_flags);
    in.u16(p + 6, entry.language);
    in.u32(p + 8, entry.version);
    in.u32(p + 12, entry.characteristics);
    if (data_size > remaining - header_size) return false;
    entry.data = bytes.subspan(header_end, data_size);
    next = align4(header_end + data_size);
    return true;
}

char16_t fold(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);  // Latin-1
    return c;
}

}  // namespace

bool ResourceId::matches(const ResourceId& other) const {
    if (is_ordinal != other.is_ordinal) return false;
    if (is_ordinal) return ordinal == other.ordinal;
    if (name.size() != other.name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (fold(name[i]) != fold(other.name[i])) return false;
    return true;
}

std::string ResourceId::to_string() const {
    if (!is_ordinal) return utf16_to_utf8(name);
    std::string out = "#";
    out += std::to_string(ordinal);
    return out;
}

ResourceDirectory ResourceDirectory::parse(std::span<const std::byte> bytes) {
    ResourceDirectory dir;
    const Reader in(bytes);
    std::size_t at = 0;
    while (at < bytes.size()) {
        ResourceEntry entry;
        std::size_t next = 0;
        if (!parse_entry(in, bytes, at, entry, next)) {
            dir.entries_.clear();
            dir.malformed_at_ = at;
            return dir;
        }
        if (!(entry.type.is_ordinal && entry.type.ordinal == 0)) dir.entries_.push_back(std::move(entry));
        at = next;
    }
    return dir;
}

const ResourceEntry* ResourceDirectory::find_exact(const ResourceId& type, const ResourceId& name,
                                                   std::uint16_t language) const {
    for (const ResourceEntry& e : entries_)
        if (e.language == language && e.type.matches(type) && e.name.matches(name)) return &e;
    return nullptr;
}

// The languages tried, in order. For a named language: that language, its
// primary language with the neutral and then the default sublanguage, then
// the language-neutral forms. For the neutral request (FindResourceA): the
// neutral resource, then the layer's user language (U.S. English) and its
// primary language, the language-neutral forms, and at last whatever
// language the resource has.
const ResourceEntry* ResourceDirectory::find(const ResourceId& type, const ResourceId& name,
                                             std::uint16_t language, LookupMiss& miss) const {
    constexpr std::uint16_t kNeutral = 0x0000, kUserDefault = 0x0400, kSystemDefault = 0x0800;
    constexpr std::uint16_t kUserLanguage = 0x0409;  // English (United States)
    auto primary_with = [](std::uint16_t lang, unsigned sub) {
        return static_cast<std::uint16_t>((lang & 0x3FF) | sub << 10);
    };
    const bool neutral_request = (language & 0x3FF) == 0;
    const std::uint16_t base = neutral_request ? kUserLanguage : language;
    const std::vector<std::uint16_t> order =
        neutral_request ? std::vector<std::uint16_t>{language, kNeutral, base, primary_with(base, 0),
                                                     primary_with(base, 1), kUserDefault, kSystemDefault}
                        : std::vector<std::uint16_t>{language, primary_with(base, 0), primary_with(base, 1),
                                                     kNeutral, kUserDefault, kSystemDefault};
    for (std::uint16_t lang : order)
        if (const ResourceEntry* e = find_exact(type, name, lang)) return e;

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
    const Reader in(block);
    std::size_t at = 0;
    for (unsigned i = 0;; ++i) {
        std::uint16_t length = 0;
        if (!in.u16(at, length)) return std::nullopt;
        if (block.size() - at - 2 < std::size_t{length} * 2) return std::nullopt;
        if (i == index) {
            // The block is UTF-16 data placed on an even address by the
            // parser's alignment rules, so it can be viewed in place.
            return std::u16string_view(reinterpret_cast<const char16_t*>(block.data() + at + 2), length);
        }
        at += 2 + std::size_t{length} * 2;
    }
}

}  // namespace kernel
