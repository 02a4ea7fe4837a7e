// The launcher's compiled resource set, read through the kernel's resource
// API from the .res the build embeds in this test: the dialog template byte
// for byte, the string table, the pictures, icon and cursor, the version
// block and the language of every resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "afxres.h"
#include "demo_artwork.h"
#include "module_table.h"
#include "resource.h"
#include "windows.h"

namespace {

using Bytes = std::span<const BYTE>;

// The data of a resource of the executable, found and loaded as the
// platform's callers do; empty when it is missing.
Bytes resource(LPCSTR type, unsigned id) {
    // FindResourceA names no language, so the platform picks one as it does for ordinary callers.
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
    if (!info) return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, info)));
    return Bytes(data, SizeofResource(nullptr, info));
}

// An out-of-range read is recorded as a test failure and returns 0.
unsigned u16(Bytes b, std::size_t at) {
    EXPECT_LE(at + 2, b.size());
    return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0;
}
unsigned long u32(Bytes b, std::size_t at) { return u16(b, at) | static_cast<unsigned long>(u16(b, at + 2)) << 16; }

// Reads chars UTF-16 units starting at byte offset at, with each unit read through u16.
std::u16string utf16_at(Bytes b, std::size_t at, std::size_t chars) {
    std::u16string s;
    for (std::size_t i = 0; i < chars; ++i) s.push_back(static_cast<char16_t>(u16(b, at + 2 * i)));
    return s;
}

// ---- Dialog template ------------------------------------------------------

struct Field {
    std::size_t offset;
    std::size_t size;  // 1, 2 or 4 bytes, little-endian
    unsigned long value;
    const char* what;
};

// Reads a 1-byte field directly and a 2- or 4-byte field little-endian; any other size is read as
// 4 bytes.
unsigned long read_field(Bytes b, const Field& f) {
    return f.size == 1 ? b[f.offset] : f.size == 2 ? u16(b, f.offset) : u32(b, f.offset);
}

// The header of a DLGTEMPLATEEX: version 1 followed by signature 0xFFFF marks the extended form. A
// zero menu, class and title each take one word, and the font block starts at 32.
std::vector<Field> header_fields() {
    std::vector<Field> fields = {
        {0, 2, 1, "version"},
        {2, 2, 0xFFFF, "signature"},
        {4, 4, 0, "help id"},
        {8, 4, 0x00040000, "ex style"},
        {12, 4, 0x90800040, "style"},
        {16, 2, 4, "control count"},
        {18, 2, 0, "x"},
        {20, 2, 0, "y"},
        {22, 2, 320, "width"},
        {24, 2, 222, "height"},
        {26, 2, 0, "menu"},
        {28, 2, 0, "class"},
        {30, 2, 0, "title"},
        {32, 2, 8, "font size"},
        {34, 2, 0, "font weight"},
        {36, 1, 0, "italic"},
        {37, 1, 1, "charset"},
        {66, 2, 0, "padding"},
    };
    // The face name starts at 38 with 2 bytes per unit plus a terminator. A 13-unit name fills 38
    // to 65, and the padding word at 66 brings the first control to the 4-byte boundary at 68.
    const std::u16string face = u"MS Sans Serif";
    for (std::size_t i = 0; i <= face.size(); ++i)
        fields.push_back({38 + 2 * i, 2, i < face.size() ? face[i] : 0u, "font face"});
    return fields;
}

// A nonzero text_ordinal means the control's text is 0xFFFF followed by that number (here a
// picture id); record_size is the record's length including its padding.
struct Control {
    std::size_t offset;
    unsigned id;
    unsigned text_ordinal;  // 0: empty text
    unsigned long style, ex_style;
    unsigned x, y, cx, cy;
    std::size_t record_size;
};

// Offsets 68, 104, 136 and 168 with sizes 36, 32, 32 and 32, so the last record ends at 200, the
// template's size.
constexpr Control kControls[] = {
    {68, IDC_PICTURE, IDB_MENU_NORMAL, 0x5000000E, 0x00000020, 0, 0, 323, 222, 36},
    {104, IDC_HOT_INSTALL, 0, 0x50030000, 0, 202, 72, 106, 24, 32},
    {136, IDC_HOT_BROWSE, 0, 0x50030000, 0, 202, 108, 106, 24, 32},
    {168, IDC_HOT_EXIT, 0, 0x50030000, 0, 203, 143, 108, 24, 32},
};

// A DLGITEMTEMPLATEEX: help id, extended style and style dwords, four coordinate words, a dword
// id, then the class as 0xFFFF plus the static ordinal. Text given as an ordinal plus the extra
// count ends at o + 34 and is padded to 36; empty text ends at o + 32.
std::vector<Field> control_fields(const Control& c) {
    const std::size_t o = c.offset;
    std::vector<Field> fields = {
        {o + 0, 4, 0, "help id"},
        {o + 4, 4, c.ex_style, "ex style"},
        {o + 8, 4, c.style, "style"},
        {o + 12, 2, c.x, "x"},
        {o + 14, 2, c.y, "y"},
        {o + 16, 2, c.cx, "cx"},
        {o + 18, 2, c.cy, "cy"},
        {o + 20, 4, c.id, "id"},
        {o + 24, 2, 0xFFFF, "class marker"},
        {o + 26, 2, 0x0082, "class ordinal (static)"},
    };
    if (c.text_ordinal) {
        fields.push_back({o + 28, 2, 0xFFFF, "text marker"});
        fields.push_back({o + 30, 2, c.text_ordinal, "text ordinal"});
        fields.push_back({o + 32, 2, 0, "extra count"});
    } else {
        fields.push_back({o + 28, 2, 0, "empty text"});
        fields.push_back({o + 30, 2, 0, "extra count"});
    }
    return fields;
}

TEST(DialogTemplate, IsTheExtendedTemplateByteForByte) {
    const Bytes dlg = resource(RT_DIALOG, IDD_LAUNCHER);
    ASSERT_EQ(dlg.size(), 200u);

    std::vector<Field> fields = header_fields();
    for (const Control& c : kControls) {
        const auto more = control_fields(c);
        fields.insert(fields.end(), more.begin(), more.end());
    }
    // Marks every byte some field names. Any byte left unmarked must be zero, so a stray nonzero
    // byte anywhere in the template fails.
    std::vector<bool> covered(dlg.size(), false);
    for (const Field& f : fields) {
        EXPECT_EQ(read_field(dlg, f), f.value) << f.what << " at offset " << f.offset;
        for (std::size_t i = 0; i < f.size; ++i) covered[f.offset + i] = true;
    }
    // Whatever no field names is padding, and padding is zero.
    for (std::size_t i = 0; i < dlg.size(); ++i) {
        if (!covered[i]) { EXPECT_EQ(dlg[i], 0) << "padding byte at offset " << i; }
    }
}

TEST(DialogTemplate, ControlRecordsFollowEachOtherOnFourByteBoundaries) {
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const Control& c = kControls[i];
        EXPECT_EQ(c.offset % 4, 0u);
        // The last record must end at 200.
        const std::size_t next = i + 1 < std::size(kControls) ? kControls[i + 1].offset : 200;
        EXPECT_EQ(next, c.offset + c.record_size) << "after control " << c.id;
    }
}

// ---- String table ---------------------------------------------------------

struct StringCase {
    unsigned id;
    const char* text;  // UTF-8
};

// The title is the one res/launcher.rc gives (the build reads it there).
constexpr StringCase kLauncherStrings[] = {
    {IDS_PRODUCT_RUNNING, "KORVA is currently running.\nPlease exit the program before installing."},
    {IDS_WINDOW_TITLE, WINDOW_TITLE_EN},
};

std::u16string Utf16(const char* utf8) {
    WCHAR buffer[256] = {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, buffer, 256);
    // Passing -1 converts the terminator too, so n counts it and is dropped. A failed conversion,
    // including text longer than the buffer, gives an empty string.
    return n > 0 ? std::u16string(buffer, buffer + n - 1) : std::u16string();
}

TEST(StringTable, FirstBlockHoldsExactlyTheTwoLauncherStrings) {
    // Ids 0 to 15 make up string block 1. LoadStringW returns the length without the terminator
    // and 0 for an absent id, so every id not listed must give 0.
    for (unsigned id = 0; id < 16; ++id) {
        WCHAR buffer[128] = {};
        const int length = LoadStringW(nullptr, id, buffer, 128);
        const StringCase* expected = nullptr;
        for (const StringCase& s : kLauncherStrings)
            if (s.id == id) expected = &s;
        if (!expected) {
            EXPECT_EQ(length, 0) << "entry " << id << " should be empty";
            continue;
        }
        const std::u16string text = Utf16(expected->text);
        EXPECT_EQ(length, static_cast<int>(text.size())) << "entry " << id;
        EXPECT_EQ(std::u16string(buffer), text) << "entry " << id;
    }
}

// The painted buttons as a screen reader tells them, U.S. English.
constexpr StringCase kButtonStrings[] = {
    {IDS_NAME_INSTALL, "Install"},
    {IDS_NAME_BROWSE, "Browse"},
    {IDS_NAME_EXIT, "Exit"},
    {IDS_DESCRIPTION_INSTALL, "Starts the installation from this medium."},
    {IDS_DESCRIPTION_BROWSE, "Opens this medium in the file manager."},
    {IDS_DESCRIPTION_EXIT, "Closes this window."},
    {IDS_KEY_INSTALL, "I"},
    {IDS_KEY_BROWSE, "B"},
    {IDS_KEY_EXIT, "Esc"},
    {IDS_ACTION_PRESS, "Press"},
};

TEST(StringTable, TheButtonsNamesDescriptionsKeysAndActionAreInTheFourthBlock) {
    // Ids 48 to 63 are block 4, that is (4 - 1) * 16 onward.
    for (unsigned id = 48; id < 64; ++id) {
        WCHAR buffer[128] = {};
        const int length = LoadStringW(nullptr, id, buffer, 128);
        const StringCase* expected = nullptr;
        for (const StringCase& c : kButtonStrings)
            if (c.id == id) expected = &c;
        if (!expected) {
            EXPECT_EQ(length, 0) << "entry " << id << " should be empty";
            continue;
        }
        const std::u16string text = Utf16(expected->text);
        EXPECT_EQ(length, static_cast<int>(text.size())) << "entry " << id;
        EXPECT_EQ(std::u16string(buffer), text) << "entry " << id;
    }
}

TEST(StringTable, RefusalHasOneLineFeedAndNoCarriageReturn) {
    char text[128] = {};
    // 70 is a 27-character first line, one line feed and a 42-character second line.
    ASSERT_EQ(LoadStringA(nullptr, IDS_PRODUCT_RUNNING, text, sizeof text), 70);
    const std::string s(text);
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1);
    EXPECT_EQ(s.find('\r'), std::string::npos);
    EXPECT_EQ(s.substr(0, s.find('\n')), "KORVA is currently running.");
}

TEST(StringTable, NoApplicationTitleButTheLibraryHelpMessage) {
    char text[128] = {};
    // LoadStringA returns 0 when no string has that id.
    EXPECT_EQ(LoadStringA(nullptr, AFX_IDS_APP_TITLE, text, sizeof text), 0);
    ASSERT_GT(LoadStringA(nullptr, AFX_IDP_FAILED_TO_LAUNCH_HELP, text, sizeof text), 0);
    EXPECT_STREQ(text, "Failed to launch help.");
}

// ---- Pictures -------------------------------------------------------------

constexpr unsigned kPictures[] = {IDB_MENU_NORMAL, IDB_MENU_INSTALL, IDB_MENU_EXIT, IDB_MENU_BROWSE};

TEST(DemoArtwork, PicturesAreHeaderlessEightBitDibsOfTheFixedLayout) {
    SKIP_UNLESS_DEMO_ARTWORK();
    // The resource starts at the BITMAPINFOHEADER, with no file header before it.
    const Field header[] = {
        {0, 4, 40, "header size"},       {4, 4, 480, "width"},
        {8, 4, 360, "height"},           {12, 2, 1, "planes"},
        {14, 2, 8, "bits per pixel"},    {16, 4, 0, "compression"},
        {20, 4, 0, "image size"},        {24, 4, 2834, "x resolution"},
        {28, 4, 2834, "y resolution"},   {32, 4, 0, "colours used"},
        {36, 4, 0, "colours important"},
    };
    // The palette is at 40, the pixels at 40 + 1024 = 1064 and the trailer at 1064 + 172800 =
    // 173864. A 2-byte trailer word makes the required size 173866.
    constexpr std::size_t kPalette = 40, kPixels = 40 + 1024, kTrailer = kPixels + 480 * 360;
    for (unsigned id : kPictures) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const Bytes bmp = resource(RT_BITMAP, id);
        ASSERT_EQ(bmp.size(), 173866u);
        for (const Field& f : header) EXPECT_EQ(read_field(bmp, f), f.value) << f.what;
        // Byte 3 of each RGBQUAD is reserved and must be zero.
        for (unsigned entry = 0; entry < 256; ++entry)
            EXPECT_EQ(bmp[kPalette + 4 * entry + 3], 0) << "reserved byte of colour " << entry;
        // Read little-endian, the RGBQUAD for white is 0x00FFFFFF.
        EXPECT_EQ(u32(bmp, kPalette + 4 * 255), 0x00FFFFFFul) << "colour 255 is white";
        // Scans only the pixel bytes for index 255.
        EXPECT_EQ(std::memchr(bmp.data() + kPixels, 255, kTrailer - kPixels), nullptr) << "no pixel uses 255";
        EXPECT_EQ(u16(bmp, kTrailer), 0u) << "trailer";
    }
}

// ---- Icon and cursor ------------------------------------------------------

struct GroupCase {
    const char* what;
    LPCSTR group_type;
    unsigned group_id;
    LPCSTR image_type;
    unsigned directory_type;  // 1 icon, 2 cursor
    std::size_t image_size;
    // A cursor image has two hotspot words before its header, so the header fields are offset by
    // 4.
    std::size_t header_at;  // the cursor image starts with its hotspot
};

const GroupCase kGroups[] = {
    {"icon", RT_GROUP_ICON, IDI_LAUNCHER, RT_ICON, 1, 744, 0},
    {"cursor", RT_GROUP_CURSOR, IDC_POINTER_HAND, RT_CURSOR, 2, 748, 4},
};

TEST(DemoArtwork, IconAndCursorGroupsNameOneImageOfThirtyTwoPixelsAtFourBits) {
    SKIP_UNLESS_DEMO_ARTWORK();
    for (const GroupCase& g : kGroups) {
        SCOPED_TRACE(g.what);
        const Bytes group = resource(g.group_type, g.group_id);
        // A 6-byte header and exactly one 14-byte entry.
        ASSERT_EQ(group.size(), 6u + 14u);
        EXPECT_EQ(u16(group, 0), 0u);
        EXPECT_EQ(u16(group, 2), g.directory_type);
        EXPECT_EQ(u16(group, 4), 1u) << "one image";
        // dwBytesInRes sits at offset 8 of the entry.
        EXPECT_EQ(u32(group, 6 + 8), g.image_size) << "bytes in the image, as the group says";
        // The image is the one the group entry names, whatever number the
        // resource compiler gave it.
        const Bytes image = resource(g.image_type, u16(group, 6 + 12));
        ASSERT_EQ(image.size(), g.image_size);
        const Field header[] = {
            {g.header_at + 0, 4, 40, "header size"},
            {g.header_at + 4, 4, 32, "width"},
            {g.header_at + 8, 4, 64, "height (image and mask)"},
            {g.header_at + 12, 2, 1, "planes"},
            {g.header_at + 14, 2, 4, "bits per pixel"},
            {g.header_at + 16, 4, 0, "compression"},
        };
        for (const Field& f : header) EXPECT_EQ(read_field(image, f), f.value) << f.what;
        // 32 by 32 at 4 bits: 16 colours take 64 bytes, the colour bits 32 rows of 16 bytes = 512,
        // and the 1-bit mask 32 rows of 4 bytes = 128. That gives 744 for the icon and 748 for the
        // cursor with its hotspot.
        EXPECT_EQ(g.header_at + 40 + 16 * 4 + 512 + 128, g.image_size) << "colours, colour bits and mask";
    }
}

TEST(DemoArtwork, CursorHotspotIsTheFingertip) {
    SKIP_UNLESS_DEMO_ARTWORK();
    const Bytes group = resource(RT_GROUP_CURSOR, IDC_POINTER_HAND);
    ASSERT_EQ(group.size(), 20u);
    const Bytes image = resource(RT_CURSOR, u16(group, 6 + 12));
    ASSERT_GE(image.size(), 4u);
    // The hotspot words are x = 12 and y = 1.
    EXPECT_EQ(u16(image, 0), 12u);
    EXPECT_EQ(u16(image, 2), 1u);
}

// ---- Version block --------------------------------------------------------

// One node of the version tree: wLength, wValueLength, wType, key, value,
// children, each aligned to four bytes.
struct VersionNode {
    std::u16string key;
    // For type 1 (text) the value length counts UTF-16 units; for type 0 it counts bytes.
    unsigned value_length = 0, type = 0;
    Bytes value;
    std::vector<VersionNode> children;
};

// Rounds up to a multiple of 4, for example 13 to 16; 16 stays 16.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Reads the 6-byte header and the key up to its terminator, aligns, takes the value, and then
// reads children until the node ends. Reads are clamped to the buffer, and a value that overruns
// the node is left empty.
VersionNode parse_node(Bytes b, std::size_t at) {
    VersionNode node;
    const std::size_t length = u16(b, at);
    node.value_length = u16(b, at + 2);
    node.type = u16(b, at + 4);
    std::size_t p = at + 6;
    while (p + 2 <= b.size() && u16(b, p) != 0) node.key.push_back(static_cast<char16_t>(u16(b, p))), p += 2;
    p = align4(p + 2);
    const std::size_t value_bytes = node.type == 1 ? node.value_length * 2 : node.value_length;
    const std::size_t end = std::min(at + length, b.size());
    if (p + value_bytes <= end) node.value = b.subspan(p, value_bytes);
    // A zero child length stops the loop, because p would otherwise never advance. For example,
    // the 15-unit root key ends at 6 + 32 = 38 and aligns to 40; the 52-byte value ends at 92,
    // where the children begin.
    for (p = align4(p + value_bytes); p + 6 <= end && u16(b, p) != 0; p = align4(p + u16(b, p)))
        node.children.push_back(parse_node(b, p));
    return node;
}

TEST(VersionBlock, FixedPartAsTabulated) {
    const Bytes ver = resource(RT_VERSION, VS_VERSION_INFO);
    const VersionNode root = parse_node(ver, 0);
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    // 52 bytes is 13 dwords, the size of VS_FIXEDFILEINFO.
    ASSERT_EQ(root.value.size(), 52u);
    const Field fixed[] = {
        {0, 4, 0xFEEF04BD, "signature"},
        {4, 4, 0x00010000, "structure version"},
        {8, 4, 0x00010002, "file version 1.2"},
        {12, 4, 0x00000000, "file version .0.0"},
        {16, 4, 0x00010002, "product version 1.2"},
        {20, 4, 0x00000000, "product version .0.0"},
        {24, 4, 0x3F, "flags mask"},
        {28, 4, 0, "flags"},
        {32, 4, 0x00000004, "operating system"},
        {36, 4, 0x00000001, "file type"},
        {40, 4, 0, "file subtype"},
        {44, 4, 0, "file date (high)"},
        {48, 4, 0, "file date (low)"},
    };
    for (const Field& f : fixed) EXPECT_EQ(read_field(root.value, f), f.value) << f.what;
}

std::u16string string_value(const VersionNode& node) { return utf16_at(node.value, 0, node.value.size() / 2); }

TEST(VersionBlock, TwelveStringsInOrderUnderUsEnglishUnicode) {
    const VersionNode root = parse_node(resource(RT_VERSION, VS_VERSION_INFO), 0);
    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& info = root.children[0];
    EXPECT_EQ(info.key, u"StringFileInfo");
    ASSERT_EQ(info.children.size(), 1u);
    const VersionNode& table = info.children[0];
    // The key is the language 0409 followed by the code page 04b0 (1200, UTF-16), matching the
    // Translation value tested below.
    EXPECT_EQ(table.key, u"040904b0");

    const std::u16string keys[] = {u"Comments",     u"CompanyName",    u"FileDescription", u"FileVersion",
                                   u"InternalName", u"LegalCopyright", u"LegalTrademarks", u"OriginalFilename",
                                   u"PrivateBuild", u"ProductName",    u"ProductVersion",  u"SpecialBuild"};
    ASSERT_EQ(table.children.size(), std::size(keys));
    std::map<std::u16string, std::u16string> values;
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const VersionNode& s = table.children[i];
        EXPECT_EQ(s.key, keys[i]) << "string " << i;
        EXPECT_EQ(s.type, 1u) << "text";
        // The value length counts the characters with their terminator.
        const std::u16string v = string_value(s);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v.back(), u'\0');
        EXPECT_EQ(v.find(u'\0'), v.size() - 1) << "one terminator, no embedded zero";
        // Values are stored without the terminator, so the empty fields compare equal to u"".
        values[s.key] = v.substr(0, v.size() - 1);
    }
    for (const char16_t* empty : {u"Comments", u"LegalTrademarks", u"PrivateBuild", u"SpecialBuild"})
        EXPECT_EQ(values[empty], u"");
    EXPECT_EQ(values[u"FileVersion"], u"1.02");
    EXPECT_EQ(values[u"ProductVersion"], u"1.02");
    EXPECT_EQ(values[u"FileDescription"], values[u"InternalName"] + u" Application");
    EXPECT_EQ(values[u"ProductName"], values[u"FileDescription"]);
    EXPECT_EQ(values[u"OriginalFilename"], u"launcher");
    EXPECT_FALSE(values[u"CompanyName"].empty());
    EXPECT_FALSE(values[u"LegalCopyright"].empty());
}

TEST(VersionBlock, TranslationIsUsEnglishUnicode) {
    const VersionNode root = parse_node(resource(RT_VERSION, VS_VERSION_INFO), 0);
    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& var_info = root.children[1];
    EXPECT_EQ(var_info.key, u"VarFileInfo");
    ASSERT_EQ(var_info.children.size(), 1u);
    const VersionNode& translation = var_info.children[0];
    EXPECT_EQ(translation.key, u"Translation");
    EXPECT_EQ(translation.type, 0u) << "binary";
    ASSERT_EQ(translation.value.size(), 4u);
    EXPECT_EQ(u16(translation.value, 0), 0x0409u);
    // 1200 is the UTF-16 code page.
    EXPECT_EQ(u16(translation.value, 2), 1200u);
}

// ---- The set as a whole ---------------------------------------------------

TEST(ResourceSet, EveryResourceIsNumberedAndTheUsEnglishSetIsComplete) {
    const kernel::ResourceDirectory* dir = kernel::module_directory(GetModuleHandleA(nullptr));
    ASSERT_NE(dir, nullptr);
    ASSERT_FALSE(dir->entries().empty());
    // Only these three languages may appear anywhere in the set.
    const std::set<unsigned> languages = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                          MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN),
                                          MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)};
    for (const kernel::ResourceEntry& e : dir->entries()) {
        const std::string what = kernel::ResourceIdText(e.type) + " " + kernel::ResourceIdText(e.name);
        EXPECT_TRUE(e.type.is_ordinal && e.name.is_ordinal) << what;
        EXPECT_TRUE(languages.count(e.language)) << what;
        // A translation stands beside a U.S. English resource, never alone.
        EXPECT_NE(dir->find_exact(e.type, e.name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), nullptr)
            << what << " " << e.language;
    }
}

TEST(ResourceSet, LauncherResourcesAreFoundInUsEnglishExactly) {
    // RT_STRING 1 is the block holding ids 0 to 15. FindResourceExA must find each resource in
    // U.S. English itself.
    const std::pair<LPCSTR, unsigned> resources[] = {
        {RT_DIALOG, IDD_LAUNCHER},           {RT_BITMAP, IDB_MENU_NORMAL},
        {RT_BITMAP, IDB_MENU_INSTALL},       {RT_BITMAP, IDB_MENU_EXIT},
        {RT_BITMAP, IDB_MENU_BROWSE},        {RT_GROUP_ICON, IDI_LAUNCHER},
        {RT_GROUP_CURSOR, IDC_POINTER_HAND}, {RT_STRING, 1},
        {RT_VERSION, VS_VERSION_INFO},
    };
    for (const auto& [type, id] : resources)
        EXPECT_NE(FindResourceExA(nullptr, type, MAKEINTRESOURCEA(id), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)),
                  nullptr)
            << "resource " << id;
}

}  // namespace
