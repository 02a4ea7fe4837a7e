// resinfo's reading of an executable: the .res bytes it finds in this test
// program's own ELF image are exactly the ones the kernel serves, a cut or
// foreign image yields none, and the listing names each resource's type.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "elf_resources.h"
#include "embedded_resources.h"
#include "module_table.h"
#include "resource_listing.h"
#include "windows.h"

namespace {

// Reads this test program's own executable file whole and copies its chars into bytes; if the file
// cannot be opened the result is empty, and the is_elf assertions then fail.
std::vector<std::byte> OwnImage() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(raw.size());
    std::memcpy(bytes.data(), raw.data(), raw.size());
    return bytes;
}

// Takes the image by value, so each case gets its own altered copy; at() throws rather than
// writing past a short image.
std::vector<std::byte> Patched(std::vector<std::byte> bytes, std::size_t at, unsigned value) {
    bytes.at(at) = static_cast<std::byte>(value);
    return bytes;
}

// The parse of the file on disk must match, byte for byte and in length, the resources the running
// program is served through test_support::EmbeddedResources.
TEST(EmbeddedResources, AreTheBytesTheKernelServes) {
    const std::vector<std::byte> image = OwnImage();
    ASSERT_TRUE(resinfo::is_elf(image));
    const auto found = resinfo::embedded_resources(image);
    ASSERT_TRUE(found.has_value());
    const std::span<const std::byte> embedded = test_support::EmbeddedResources();
    ASSERT_GT(embedded.size(), 0u);
    ASSERT_EQ(found->size(), embedded.size());
    EXPECT_EQ(std::memcmp(found->data(), embedded.data(), embedded.size()), 0);
}

TEST(EmbeddedResources, CutOrForeignImagesHoldNone) {
    const std::vector<std::byte> image = OwnImage();
    // 0x40 bytes is the size of a 64-bit ELF header; checking it keeps the header-only slice below
    // inside the image.
    ASSERT_GT(image.size(), 0x40u);
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    // Each case is either truncated or has one identification byte changed (offset 4 is the class,
    // offset 5 the byte order), and embedded_resources must reject each one.
    const Case cases[] = {
        {"the magic only", {image.begin(), image.begin() + 4}},
        {"the ELF header only", {image.begin(), image.begin() + 0x40}},
        {"cut in half", {image.begin(), image.begin() + static_cast<std::ptrdiff_t>(image.size() / 2)}},
        {"the last byte missing", {image.begin(), image.end() - 1}},
        {"a 32-bit image", Patched(image, 4, 1)},      // ELFCLASS32
        {"a big-endian image", Patched(image, 5, 2)},  // ELFDATA2MSB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly the given bytes, so that a read past them is a read past
        // the allocation.
        const std::vector<std::byte> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_FALSE(resinfo::embedded_resources(bytes).has_value());
    }
    // The linked .res bytes themselves, between the two module symbols, must not pass as an ELF
    // image.
    const std::span<const std::byte> res(reinterpret_cast<const std::byte*>(module_resources_begin),
                                         reinterpret_cast<const std::byte*>(module_resources_end));
    EXPECT_FALSE(resinfo::is_elf(res)) << "a .res file is no ELF image";
}

TEST(ResourceListing, OneLinePerResourceNamedByItsType) {
    const kernel::ResourceDirectory* directory = kernel::module_directory(nullptr);
    ASSERT_NE(directory, nullptr);
    std::ostringstream out;
    resinfo::write_listing(out, *directory);
    std::istringstream lines(out.str());
    std::set<std::string> types, languages;
    std::size_t count = 0;
    // Each listing line is split on whitespace into type, name, language and size and matched
    // against the directory entry at the same position, so the listing must follow the directory's
    // order.
    for (std::string line; std::getline(lines, line); ++count) {
        std::istringstream fields(line);
        std::string type, name, language, size;
        fields >> type >> name >> language >> size;
        // Checked before indexing, so a listing with extra lines fails here instead of reading
        // past entries().
        ASSERT_LT(count, directory->entries().size());
        const kernel::ResourceEntry& entry = directory->entries()[count];
        // Names are compared as ordinals, so every entry in this directory is expected to have a
        // numeric name.
        EXPECT_EQ(name, std::to_string(entry.name.ordinal)) << line;
        EXPECT_EQ(language, std::to_string(entry.language)) << line;
        EXPECT_EQ(size, std::to_string(entry.data.size())) << line;
        types.insert(type);
        languages.insert(language);
    }
    // Catches a listing that is shorter than the directory, which the loop alone would let pass.
    EXPECT_EQ(count, directory->entries().size());
    EXPECT_EQ(types, (std::set<std::string>{"BITMAP", "CURSOR", "DIALOG", "GROUP_CURSOR", "GROUP_ICON", "ICON",
                                            "STRING", "VERSION"}));
    // U.S. English, German and French.
    EXPECT_EQ(languages, (std::set<std::string>{"1033", "1031", "1036"}));
}

}  // namespace
