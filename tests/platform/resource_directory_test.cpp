// The kernel's resource directory: malformed .res bytes give "not found"
// and are never read past their end; lookup by ordinal, string and
// language with Win32's last errors; string-table block arithmetic; and the
// module handles behind it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "module_table.h"
#include "res_writer.h"
#include "windows.h"

namespace {

using testing_res::Id;
using testing_res::ResWriter;

// Copies the text's characters as raw bytes with no terminator, so "pixels" gives six bytes of
// resource data.
std::vector<std::byte> data_of(std::string_view text) {
    std::vector<std::byte> out(text.size());
    std::memcpy(out.data(), text.data(), text.size());
    return out;
}

// A string-table block of sixteen counted UTF-16 strings.
std::vector<std::byte> string_block(const std::vector<std::u16string>& strings) {
    // Always writes sixteen entries, each a 16-bit unit count followed by that many UTF-16 units.
    // Missing strings become zero-length entries, and strings past the sixteenth are ignored.
    std::vector<std::byte> out;
    for (unsigned i = 0; i < 16; ++i) {
        const std::u16string s = i < strings.size() ? strings[i] : u"";
        ResWriter::put16(out, static_cast<std::uint16_t>(s.size()));
        for (char16_t c : s) ResWriter::put16(out, c);
    }
    return out;
}

// Overwrites four bytes at `at` in host byte order. `at` plus four must not pass the end of
// `bytes`.
void patch32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// The offset of the one real entry of a file made of the empty entry and
// one resource.
constexpr std::size_t kEntry = 32;

// ---- Malformed input ------------------------------------------------------

struct MalformedCase {
    const char* what;
    // Builds a fresh malformed image on each call, so no case sees another's edits.
    std::vector<std::byte> (*make)();
};

// One bitmap resource (type 2, ordinal name 7), the same one the test looks up with
// MAKEINTRESOURCEA(7) and RT_BITMAP.
std::vector<std::byte> one_bitmap() { return ResWriter().add(Id{2u}, Id{7u}, 1033, data_of("pixels")).bytes(); }

// Exactly the given bytes, in an allocation of just that size, so that a
// read past them is a read past the allocation.
const MalformedCase kMalformed[] = {
    {"truncated inside the fixed header",
     [] {
         auto b = one_bitmap();
         // The cut falls past the two size fields but before the entry's header can be complete.
         b.resize(kEntry + 20);
         return b;
     }},
    {"truncated inside the size fields",
     [] {
         auto b = one_bitmap();
         // The cut leaves the data size whole and only two of the header size's four bytes.
         b.resize(kEntry + 6);
         return b;
     }},
    {"header size beyond the data",
     [] {
         auto b = one_bitmap();
         // The header-size field sits four bytes into the entry, after the data size.
         patch32(b, kEntry + 4, 0x1000);
         return b;
     }},
    {"header size overflowing",
     [] {
         auto b = one_bitmap();
         // Adding this to the entry's offset would wrap a 32-bit sum, so only a check that cannot
         // overflow rejects it.
         patch32(b, kEntry + 4, 0xFFFFFFFC);
         return b;
     }},
    {"data size beyond the data",
     [] {
         auto b = one_bitmap();
         // "pixels" is six bytes, padded to eight, so a data size of nine runs one byte past the
         // end.
         patch32(b, kEntry, 9);
         return b;
     }},
    {"data size overflowing",
     [] {
         auto b = one_bitmap();
         patch32(b, kEntry, 0xFFFFFFF0);
         return b;
     }},
    {"header size not on a four-byte boundary",
     [] {
         auto b = one_bitmap();
         // 33 is not a multiple of four.
         patch32(b, kEntry + 4, 33);
         return b;
     }},
    {"header size too small for its fields",
     [] {
         auto b = one_bitmap();
         // 24 bytes cannot hold the size fields, both ordinals and the fields after them.
         patch32(b, kEntry + 4, 24);
         return b;
     }},
    {"string name without a terminator",
     [] {
         // The name's units run up to the end of the header without a zero.
         auto b = ResWriter().add(Id{2u}, Id{u"AB"}, 1033, data_of("x")).bytes();
         // Writes the unit 'A' from the name's start, right after the ordinal type at kEntry + 8,
         // through kEntry + 36. This overwrites everything after the name, so no zero unit is left
         // to end it.
         for (std::size_t at = kEntry + 12; at < kEntry + 36; at += 2) {
             b[at] = std::byte{'A'};
             b[at + 1] = std::byte{0};
         }
         return b;
     }},
    {"string type running to the end of the file",
     [] {
         // Fifty bytes of 'Q': the 32-byte empty entry, the new entry's two size fields, then ten
         // bytes.
         std::vector<std::byte> b(kEntry + 8 + 10, std::byte{'Q'});
         patch32(b, 0, 0);
         patch32(b, 4, 32);
         std::memset(b.data() + 8, 0, 24);
         // The empty entry's type gets the 0xFFFF ordinal marker and the rest of its header is
         // zero.
         b[8] = b[9] = std::byte{0xFF};
         patch32(b, kEntry, 0);
         // The ten trailing 'Q' bytes read as five UTF-16 units of a string type with no
         // terminator, and the claimed header size of 48 also runs past the file.
         patch32(b, kEntry + 4, 48);
         return b;
     }},
    {"ordinal cut off by the header's end",
     [] {
         auto b = one_bitmap();
         b.resize(kEntry + 10);
         // The 0xFFFF marker promises an ordinal, but the file ends right after it.
         b[kEntry + 8] = b[kEntry + 9] = std::byte{0xFF};
         return b;
     }},
};

TEST(ResourceDirectory, MalformedInputFindsNothingAndStaysInsideTheBytes) {
    for (const MalformedCase& c : kMalformed) {
        SCOPED_TRACE(c.what);
        const std::vector<std::byte> made = c.make();
        // Copying drops any spare capacity left by a shrinking resize, so reading past the bytes
        // means reading past the allocation.
        const std::vector<std::byte> bytes(made.begin(), made.end());  // capacity == size
        const kernel::ResourceModule module(bytes);
        EXPECT_TRUE(module.directory().entries().empty());
        EXPECT_TRUE(module.directory().malformed_at().has_value());
        // Cleared first, so the check below sees only the error this lookup set.
        SetLastError(0);
        EXPECT_EQ(FindResourceA(module.handle(), MAKEINTRESOURCEA(7), RT_BITMAP), nullptr);
        // A malformed file is reported as having no resource data, not as a missing type or name.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
        char text[16];
        EXPECT_EQ(LoadStringA(module.handle(), 1, text, sizeof text), 0);
    }
}

TEST(ResourceDirectory, WellFormedEdgeCasesAreAccepted) {
    // Zero-length data, and a last entry whose data ends the file unpadded.
    auto bytes = ResWriter().add(Id{2u}, Id{1u}, 1033, {}).add(Id{2u}, Id{2u}, 1033, data_of("abc")).bytes();
    // Removes the one pad byte after "abc", so its data ends exactly at the file's end.
    bytes.pop_back();
    const kernel::ResourceModule module(bytes);
    ASSERT_EQ(module.directory().entries().size(), 2u);
    HRSRC empty = FindResourceA(module.handle(), MAKEINTRESOURCEA(1), RT_BITMAP);
    ASSERT_NE(empty, nullptr);
    // The zero-length entry is still found, with size zero.
    EXPECT_EQ(SizeofResource(module.handle(), empty), 0u);
    HRSRC abc = FindResourceA(module.handle(), MAKEINTRESOURCEA(2), RT_BITMAP);
    ASSERT_NE(abc, nullptr);
    ASSERT_EQ(SizeofResource(module.handle(), abc), 3u);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(module.handle(), abc)), "abc", 3), 0);
}

// ---- Lookup ---------------------------------------------------------------

TEST(ResourceLookup, ByOrdinalNameAndHashNumber) {
    const auto bytes = ResWriter()
                           .add(Id{2u}, Id{129u}, 1033, data_of("ordinal"))
                           .add(Id{2u}, Id{u"PICTURE"}, 1033, data_of("named"))
                           .add(Id{u"ARTWORK"}, Id{5u}, 1033, data_of("custom type"))
                           .bytes();
    const kernel::ResourceModule module(bytes);
    struct Case {
        LPCSTR type, name;
        const char* expected;
    };
    const Case cases[] = {
        {RT_BITMAP, MAKEINTRESOURCEA(129), "ordinal"},
        {RT_BITMAP, "#129", "ordinal"},
        {"#2", MAKEINTRESOURCEA(129), "ordinal"},
        {RT_BITMAP, "PICTURE", "named"},
        {RT_BITMAP, "picture", "named"},
        {RT_BITMAP, "Picture", "named"},
        {"artwork", MAKEINTRESOURCEA(5), "custom type"},
        {"ARTWORK", "#5", "custom type"},
    };
    for (const Case& c : cases) {
        HRSRC found = FindResourceA(module.handle(), c.name, c.type);
        ASSERT_NE(found, nullptr) << c.expected;
        const std::string data(static_cast<const char*>(LockResource(LoadResource(module.handle(), found))),
                               SizeofResource(module.handle(), found));
        EXPECT_EQ(data, c.expected);
    }
}

TEST(ResourceLookup, MissesSetTheWin32Errors) {
    const auto bytes = ResWriter().add(Id{2u}, Id{129u}, 1033, data_of("x")).bytes();
    const kernel::ResourceModule module(bytes);
    struct Case {
        LPCSTR type, name;
        WORD language;
        DWORD error;
    };
    const Case cases[] = {
        {RT_DIALOG, MAKEINTRESOURCEA(129), 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {RT_BITMAP, MAKEINTRESOURCEA(130), 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {RT_BITMAP, "#1290", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {RT_BITMAP, "PICTURE", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {RT_BITMAP, MAKEINTRESOURCEA(129), MAKELANGID(0x07, 0x01), ERROR_RESOURCE_LANG_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceExA(module.handle(), c.type, c.name, c.language), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(ResourceLookup, LanguageFallbacks) {
    struct Case {
        const char* what;
        std::vector<unsigned> present;
        bool ex;  // FindResourceExA with `requested`, else FindResourceA
        WORD requested;
        int expected;  // the language found, -1 for none
    };
    const Case cases[] = {
        {"neutral request prefers the neutral resource", {0x0407, 0x0409, 0x0000}, false, 0, 0x0000},
        {"then U.S. English", {0x0407, 0x0409}, false, 0, 0x0409},
        {"then English", {0x0407, 0x0009}, false, 0, 0x0009},
        {"then any language", {0x0407}, false, 0, 0x0407},
        {"exact language first", {0x0409, 0x0809, 0x0000}, true, 0x0809, 0x0809},
        {"then the primary language, neutral", {0x0409, 0x0009}, true, 0x0C09, 0x0009},
        {"then the primary language, default", {0x0409, 0x0000}, true, 0x0C09, 0x0409},
        {"then the neutral resource", {0x0000, 0x0407}, true, 0x0C09, 0x0000},
        {"no other language", {0x0407}, true, 0x0409, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResWriter writer;
        // Each resource's data is its own language as decimal text, so the data found tells which
        // language was chosen.
        for (unsigned lang : c.present) writer.add(Id{6u}, Id{1u}, lang, data_of(std::to_string(lang)));
        const auto bytes = writer.bytes();
        const kernel::ResourceModule module(bytes);
        // Plain FindResourceA requests the neutral language, so its cases exercise the neutral
        // fallback order.
        HRSRC found = c.ex ? FindResourceExA(module.handle(), RT_STRING, MAKEINTRESOURCEA(1), c.requested)
                           : FindResourceA(module.handle(), MAKEINTRESOURCEA(1), RT_STRING);
        if (c.expected < 0) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        const std::string data(static_cast<const char*>(LockResource(LoadResource(module.handle(), found))),
                               SizeofResource(module.handle(), found));
        EXPECT_EQ(data, std::to_string(c.expected));
    }
}

// ---- String tables --------------------------------------------------------

TEST(StringTable, IdsMapToBlockIdOverSixteenPlusOneAtIdModSixteen) {
    struct Case {
        unsigned id;
        std::u16string text;
    };
    const Case cases[] = {
        {0, u"zero"}, {15, u"fifteen"}, {16, u"sixteen"}, {31, u"thirty-one"}, {61703, u"Failed to launch help."}};
    // 0 and 15 share the first block, 16 and 31 the second; 61703 is alone
    // in block 3857.
    std::map<unsigned, std::vector<std::u16string>> blocks;
    for (const Case& c : cases) {
        // Block id is id / 16 + 1 and the slot is id % 16. For 61703, 61703 / 16 = 3856 with
        // remainder 7, so it is slot 7 of block 3857.
        auto& strings = blocks[c.id / 16 + 1];
        strings.resize(16);
        strings[c.id % 16] = c.text;
    }
    ResWriter writer;
    // One string-table resource per block, under the block id as its ordinal name.
    for (const auto& [block, strings] : blocks) writer.add(Id{6u}, Id{block}, 1033, string_block(strings));
    const auto bytes = writer.bytes();
    const kernel::ResourceModule module(bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        WCHAR wide[64] = {};
        // The count returned is in characters and excludes the terminator.
        EXPECT_EQ(LoadStringW(module.handle(), c.id, wide, 64), static_cast<int>(c.text.size()));
        EXPECT_EQ(std::u16string(wide), c.text);
        char narrow[64] = {};
        EXPECT_EQ(LoadStringA(module.handle(), c.id, narrow, 64), static_cast<int>(c.text.size()));
        // Each test string is ASCII, so widening each unit back gives the expected narrow text.
        EXPECT_EQ(std::string(narrow), std::string(c.text.begin(), c.text.end()));
    }
    // Prefilled, so the test can show that an empty entry still writes a terminator.
    char narrow[8] = "unset";
    EXPECT_EQ(LoadStringA(module.handle(), 5, narrow, 8), 0) << "an empty entry";
    EXPECT_STREQ(narrow, "");
    // Id 32 maps to block 3, which was never written.
    EXPECT_EQ(LoadStringA(module.handle(), 32, narrow, 8), 0) << "a missing block";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(StringTable, CopiesAtMostBufferLessOneAndTerminates) {
    const auto bytes = ResWriter().add(Id{6u}, Id{1u}, 1033, string_block({u"", u"KORVA Installation"})).bytes();
    const kernel::ResourceModule module(bytes);
    char narrow[6];
    // A six-byte buffer takes five characters plus the terminator.
    EXPECT_EQ(LoadStringA(module.handle(), 1, narrow, 6), 5);
    EXPECT_STREQ(narrow, "KORVA");
    // A one-byte buffer has room only for the terminator, so nothing is copied.
    EXPECT_EQ(LoadStringA(module.handle(), 1, narrow, 1), 0);
    EXPECT_STREQ(narrow, "");
    WCHAR wide[6];
    EXPECT_EQ(LoadStringW(module.handle(), 1, wide, 6), 5);
    EXPECT_EQ(std::u16string(wide), u"KORVA");
    // A buffer size of 0 asks for a read-only pointer into the resource.
    const WCHAR* in_place = nullptr;
    // The count is the entry's full length, 18. The string in place is built with that length,
    // since nothing here shows a terminator inside the resource.
    EXPECT_EQ(LoadStringW(module.handle(), 1, reinterpret_cast<LPWSTR>(&in_place), 0), 18);
    ASSERT_NE(in_place, nullptr);
    EXPECT_EQ(std::u16string(in_place, 18), u"KORVA Installation");
}

TEST(StringTable, BlockCutShortFindsNothing) {
    auto block = string_block({u"one", u"two"});
    // Six bytes hold the first count and two UTF-16 units, so entry 0 is short by one unit and
    // entry 1 is gone entirely.
    block.resize(6);  // the first entry's count and two of its three units
    const auto bytes = ResWriter().add(Id{6u}, Id{1u}, 1033, block).bytes();
    const kernel::ResourceModule module(bytes);
    WCHAR wide[8] = {};
    EXPECT_EQ(LoadStringW(module.handle(), 0, wide, 8), 0);
    EXPECT_EQ(LoadStringW(module.handle(), 1, wide, 8), 0);
}

// ---- Modules --------------------------------------------------------------

TEST(Modules, ExecutableHandleIsStableAndNonNull) {
    HMODULE exe = GetModuleHandleA(nullptr);
    ASSERT_NE(exe, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), exe);
    // A null handle selects the executable's own directory.
    EXPECT_EQ(kernel::module_directory(nullptr), kernel::module_directory(exe));
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(Modules, ModuleWithoutResourcesFindsNothing) {
    // An empty span makes a module that has a handle but no resource data.
    const kernel::ResourceModule empty(std::span<const std::byte>{});
    SetLastError(0);
    EXPECT_EQ(FindResourceA(empty.handle(), MAKEINTRESOURCEA(1), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    // Prefilled with 'x' to show that a failed load still terminates the buffer.
    WCHAR wide[4] = {u'x'};
    EXPECT_EQ(LoadStringW(empty.handle(), 1, wide, 4), 0);
    EXPECT_EQ(wide[0], u'\0');
}

TEST(Modules, ByteSpanModulesHaveTheirOwnHandlesForTheirLifetime) {
    const auto bytes = ResWriter().add(Id{2u}, Id{1u}, 1033, data_of("x")).bytes();
    HMODULE gone = nullptr;
    {
        // Two modules over the same bytes still get distinct handles.
        const kernel::ResourceModule a(bytes), b(bytes);
        ASSERT_NE(a.handle(), nullptr);
        EXPECT_NE(a.handle(), b.handle());
        EXPECT_NE(a.handle(), GetModuleHandleA(nullptr));
        EXPECT_NE(FindResourceA(a.handle(), MAKEINTRESOURCEA(1), RT_BITMAP), nullptr);
        gone = a.handle();
    }
    SetLastError(0);
    // Once `a` is destroyed its handle no longer resolves, and lookups report an invalid handle
    // rather than a missing resource.
    EXPECT_EQ(FindResourceA(gone, MAKEINTRESOURCEA(1), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
