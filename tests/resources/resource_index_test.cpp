// The build's index of the embedded .res (cmake/resource_index.cmake): the
// directory made from it is the one a walk of the .res gives, entry for
// entry and byte for byte, while the pictures' data stay in the .res; and
// an index that does not fit the .res is not trusted.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "embedded_resources.h"
#include "module_table.h"
#include "resource_directory.h"

// These symbols bracket the embedded index bytes, and the span between them is the whole index.
extern "C" const unsigned char module_resource_index_begin[];
extern "C" const unsigned char module_resource_index_end[];

namespace {

std::span<const std::byte> EmbeddedIndex() {
    const auto* begin = reinterpret_cast<const std::byte*>(module_resource_index_begin);
    const auto* end = reinterpret_cast<const std::byte*>(module_resource_index_end);
    return {begin, static_cast<std::size_t>(end - begin)};
}

// Compares address ranges, which tells whether an entry's data points into the .res or into the
// index.
bool Within(std::span<const std::byte> part, std::span<const std::byte> whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// Entries are compared in order, so both directories must list them in the same sequence. The size
// assertion comes before memcmp so that memcmp never reads past the shorter buffer.
void ExpectSameDirectory(const kernel::ResourceDirectory& got, const kernel::ResourceDirectory& want) {
    ASSERT_EQ(got.entries().size(), want.entries().size());
    for (std::size_t i = 0; i < want.entries().size(); ++i) {
        const kernel::ResourceEntry &g = got.entries()[i], &w = want.entries()[i];
        SCOPED_TRACE("entry " + std::to_string(i) + ": " + kernel::ResourceIdText(w.type) + " " +
                     kernel::ResourceIdText(w.name) + " " + std::to_string(w.language));
        EXPECT_TRUE(g.type.matches(w.type) && g.name.matches(w.name));
        EXPECT_EQ(g.language, w.language);
        EXPECT_EQ(g.memory_flags, w.memory_flags);
        EXPECT_EQ(g.data_version, w.data_version);
        EXPECT_EQ(g.version, w.version);
        EXPECT_EQ(g.characteristics, w.characteristics);
        ASSERT_EQ(g.data.size(), w.data.size());
        EXPECT_EQ(std::memcmp(g.data.data(), w.data.data(), w.data.size()), 0);
    }
}

TEST(ResourceIndex, GivesTheDirectoryAWalkOfTheResGivesWithThePicturesLeftInPlace) {
    const std::span<const std::byte> res = test_support::EmbeddedResources();
    const kernel::ResourceDirectory walked = kernel::ResourceDirectory::parse(res);
    ASSERT_FALSE(walked.malformed_at().has_value());
    // Builds the directory from the index, reading any data the index does not hold from res.
    const kernel::ResourceDirectory indexed = kernel::ResourceDirectory::from_index(EmbeddedIndex(), res);
    ExpectSameDirectory(indexed, walked);
    // The executable's own directory is the indexed one.
    ExpectSameDirectory(*kernel::module_directory(nullptr), walked);

    std::size_t pictures = 0, small_in_index = 0;
    for (const kernel::ResourceEntry& e : indexed.entries()) {
        if (e.data.size() > 8192) {
            EXPECT_TRUE(Within(e.data, res)) << "a picture is read where the .res holds it";
            ++pictures;
        } else if (Within(e.data, EmbeddedIndex())) {
            ++small_in_index;
        }
    }
    EXPECT_GE(pictures, 4u);
    EXPECT_EQ(small_in_index + pictures, indexed.entries().size())
        << "every small resource lies in the index, beside the others";
}

TEST(ResourceIndex, ThatDoesNotFitTheResGivesWayToAWalkOfIt) {
    const std::span<const std::byte> res = test_support::EmbeddedResources();
    const kernel::ResourceDirectory walked = kernel::ResourceDirectory::parse(res);
    const std::span<const std::byte> index = EmbeddedIndex();
    // Copies the index and writes value little-endian at offset at. at() throws rather than
    // writing past a copy that is too short.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::byte> copy(index.begin(), index.end());
        for (std::size_t i = 0; i < 4; ++i) copy.at(at + i) = static_cast<std::byte>(value >> (8 * i));
        return copy;
    };
    // The first record (after the count): header size, data offset, header.
    struct Case {
        const char* what;
        std::vector<std::byte> index;
    };
    // A value near 2^31, far past the end of either buffer.
    const std::uint32_t huge = 0x7FFFFFF0u;
    const Case cases[] = {
        {"a count beyond the records", patched(0, 100000)},
        {"a header size beyond the index", patched(4, huge)},
        {"a header size its header does not state", patched(4, 36)},
        {"data beyond the .res", patched(8 + 40 + 4, huge)},
        {"data beyond the index", patched(8 + 40 + 4, 0x80000000u | huge)},
        {"no index at all", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every broken index must give exactly the walked directory, which shows that from_index
        // falls back to a walk of the .res.
        const kernel::ResourceDirectory fallen_back = kernel::ResourceDirectory::from_index(c.index, res);
        ExpectSameDirectory(fallen_back, walked);
    }
}

}  // namespace
