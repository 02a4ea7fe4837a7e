// A bounds-checked reading of just enough of ELF64: the section headers,
// the symbol table and the string tables.
#include "elf_resources.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace resinfo {
namespace {

// SHT_SYMTAB, the ELF section type of a full symbol table.
constexpr std::uint32_t kSymtab = 2;

class Image {
public:
    // Holds only a view, so the bytes must outlive the Image.
    explicit Image(std::span<const std::byte> bytes) : bytes_(bytes) {}

    template <typename T>
    bool read(std::uint64_t at, T& out) const {
        // Written as at > size || size - at < sizeof(T) so that no sum can overflow. memcpy then
        // reads fields at any alignment.
        if (at > bytes_.size() || bytes_.size() - at < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + at, sizeof(T));
        return true;
    }
    // The zero-terminated string at `at`, which must end inside the image.
    std::optional<std::string_view> string(std::uint64_t at) const {
        // The NUL search is bounded to the rest of the image, so a string without a terminator
        // returns nullopt instead of reading past the end.
        if (at >= bytes_.size()) return std::nullopt;
        const auto* begin = reinterpret_cast<const char*>(bytes_.data() + at);
        const void* nul = std::memchr(begin, 0, bytes_.size() - at);
        if (!nul) return std::nullopt;
        return std::string_view(begin, static_cast<const char*>(nul) - begin);
    }
    std::optional<std::span<const std::byte>> range(std::uint64_t at, std::uint64_t size) const {
        // Uses the same overflow-free check as read. A zero size at the very end gives an empty
        // span.
        if (at > bytes_.size() || bytes_.size() - at < size) return std::nullopt;
        return bytes_.subspan(at, size);
    }

private:
    std::span<const std::byte> bytes_;
};

// Only the Elf64_Shdr fields this reader needs.
struct Section {
    std::uint32_t name = 0, type = 0;
    std::uint64_t addr = 0, offset = 0, size = 0;
    std::uint32_t link = 0;
    std::uint64_t entsize = 0;
};

bool read_section(const Image& img, std::uint64_t shoff, std::uint16_t shentsize, unsigned index, Section& s) {
    // Offsets 0, 4, 16, 24, 32, 40 and 56 are sh_name, sh_type, sh_addr, sh_offset, sh_size,
    // sh_link and sh_entsize of a 64-byte section header. Any read outside the image makes the
    // whole call fail.
    const std::uint64_t at = shoff + std::uint64_t{index} * shentsize;
    return img.read(at, s.name) && img.read(at + 4, s.type) && img.read(at + 16, s.addr) &&
           img.read(at + 24, s.offset) && img.read(at + 32, s.size) && img.read(at + 40, s.link) &&
           img.read(at + 56, s.entsize);
}

}  // namespace

bool is_elf(std::span<const std::byte> file) {
    return file.size() >= 4 && std::memcmp(file.data(),
                                           "\x7F"
                                           "ELF",
                                           4) == 0;
}

std::optional<std::span<const std::byte>> embedded_resources(std::span<const std::byte> file) {
    const Image img(file);
    unsigned char ident_class = 0, ident_data = 0;
    // Class 2 is ELFCLASS64 and data 1 is little-endian; any other ELF gives nullopt.
    if (!is_elf(file) || !img.read(4, ident_class) || !img.read(5, ident_data) || ident_class != 2 || ident_data != 1)
        return std::nullopt;
    std::uint64_t shoff = 0;
    std::uint16_t shentsize = 0, shnum = 0, shstrndx = 0;
    // e_shoff, e_shentsize, e_shnum and e_shstrndx sit at 0x28, 0x3A, 0x3C and 0x3E. Requiring
    // shentsize of at least 64 keeps read_section's field at +56 inside each entry.
    if (!img.read(0x28, shoff) || !img.read(0x3A, shentsize) || !img.read(0x3C, shnum) || !img.read(0x3E, shstrndx) ||
        shentsize < 64 || shstrndx >= shnum)
        return std::nullopt;

    Section names;
    if (!read_section(img, shoff, shentsize, shstrndx, names)) return std::nullopt;
    std::optional<std::span<const std::byte>> by_section;
    std::optional<std::uint64_t> begin_offset, end_offset;
    for (unsigned i = 0; i < shnum; ++i) {
        Section s;
        if (!read_section(img, shoff, shentsize, i, s)) return std::nullopt;
        // The section name is looked up in the section-name string table; if several sections
        // match, the last one wins.
        if (img.string(names.offset + s.name) == ".rodata.module_resources") by_section = img.range(s.offset, s.size);
        // 24 bytes is the size of Elf64_Sym. Its st_name, st_shndx and st_value lie at 0, 6 and 8.
        if (s.type != kSymtab || s.entsize < 24) continue;
        Section strings;
        // The symbol table's sh_link names its string table; if that header cannot be read, the
        // table is skipped.
        if (!read_section(img, shoff, shentsize, s.link, strings)) continue;
        // Any partial trailing entry is ignored. A read outside the image ends this table but not
        // the whole search.
        for (std::uint64_t k = 0; k < s.size / s.entsize; ++k) {
            const std::uint64_t at = s.offset + k * s.entsize;
            std::uint32_t name = 0;
            std::uint16_t shndx = 0;
            std::uint64_t value = 0;
            if (!img.read(at, name) || !img.read(at + 6, shndx) || !img.read(at + 8, value)) break;
            const auto symbol = img.string(strings.offset + name);
            if (symbol != "module_resources_begin" && symbol != "module_resources_end") continue;
            Section home;
            // Section indices at or above shnum, such as absolute symbols, are skipped, as are
            // values below the section's address.
            if (shndx >= shnum || !read_section(img, shoff, shentsize, shndx, home) || value < home.addr) continue;
            // Turns an address into a file offset. For example, home addr 0x2000, offset 0x1000
            // and value 0x2040 give 0x1040.
            const std::uint64_t offset = home.offset + (value - home.addr);
            (symbol == "module_resources_begin" ? begin_offset : end_offset) = offset;
        }
    }
    // The symbol pair takes priority over the section. If the pair lies outside the file, the
    // result is nullopt, not the section. A pair with end before begin falls back to the section.
    if (begin_offset && end_offset && *begin_offset <= *end_offset)
        return img.range(*begin_offset, *end_offset - *begin_offset);
    return by_section;
}

}  // namespace resinfo
