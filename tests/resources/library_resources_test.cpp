// The class library's standard resources in the compiled set beside the
// launcher's: the question dialog, the small pictures, the two-image
// monochrome help pointer and the library's messages, all U.S. English and
// built from the committed files; the launcher's own pictures, icon and
// cursor still the bytes of their files; and the resource listing naming
// each of the library's resources.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "afxres.h"
#include "module_table.h"
#include "resource.h"
#include "resource_listing.h"
#include "windows.h"

namespace {

using Bytes = std::span<const BYTE>;

// Looks up the resource by type and numeric id in U.S. English only (language 0x0409 from
// MAKELANGID). A missing resource gives an empty span, so the size assertions in the tests fail
// instead of reading through a null pointer.
Bytes Resource(LPCSTR type, unsigned id) {
    HRSRC info = FindResourceExA(nullptr, type, MAKEINTRESOURCEA(id), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (!info) return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, info)));
    return Bytes(data, SizeofResource(nullptr, info));
}

// Reads little-endian words from the resource bytes. A read past the end returns 0xFFFFFFFF, a
// value no 16-bit word can hold, so it never matches an expected field and ends the caption loop
// below. U32 joins two such words, low word first.
unsigned U16(Bytes b, std::size_t at) { return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0xFFFFFFFFu; }
unsigned long U32(Bytes b, std::size_t at) { return U16(b, at) | static_cast<unsigned long>(U16(b, at + 2)) << 16; }

// Reads the whole file in binary. A file that cannot be opened gives an empty vector, which
// SameBytes then rejects.
std::vector<BYTE> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares the resource with the file after dropping the file's first skip bytes, such as the
// 14-byte BMP file header that the resource does not hold. The want.size() > skip test rejects
// empty or short files before begin() + skip is formed.
bool SameBytes(Bytes got, const std::vector<BYTE>& want, std::size_t skip) {
    return want.size() > skip && got.size() == want.size() - skip &&
           std::equal(got.begin(), got.end(), want.begin() + static_cast<std::ptrdiff_t>(skip));
}

// Reads the template as a classic DLGTEMPLATE: the style dword at 0, the extended style at 4, the
// control count word at 8, four position and size words from 10 to 17, then the menu, class and
// caption arrays from 18. That is why at least 18 bytes are required.
TEST(LibraryResources, TheQuestionDialogIsACaptionedModalFrameWithAPromptAndTwoButtons) {
    const Bytes t = Resource(RT_DIALOG, AFX_IDD_QUESTION);
    ASSERT_GE(t.size(), 18u);
    const unsigned long style = U32(t, 0);
    // Only these bits must be set; any other style bit is allowed.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT),
              static_cast<unsigned long>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(U16(t, 8), 3u) << "controls";
    // Menu and class are empty (one zero word each), then the caption.
    EXPECT_EQ(U16(t, 18), 0u);
    EXPECT_EQ(U16(t, 20), 0u);
    std::u16string caption;
    // Collects UTF-16 units until the terminator, or until the sentinel if the template ends
    // first.
    for (std::size_t at = 22; U16(t, at) != 0 && U16(t, at) != 0xFFFFFFFFu; at += 2)
        caption.push_back(static_cast<char16_t>(U16(t, at)));
    EXPECT_EQ(caption, u"Question");
}

// The width, height and bit depth that both the stored info header and the bitmap loaded through
// GDI must report.
struct PictureCase {
    unsigned id;
    const char* file;
    int width;
    int height;
    int bits;
};

TEST(LibraryResources, SmallPicturesAreTheCommittedBitmaps) {
    const PictureCase cases[] = {
        {AFX_IDB_HATCH, "afx_hatch.bmp", 8, 8, 1},
        {AFX_IDB_SMALL_CLOSE, "afx_caption.bmp", 20, 10, 4},
        {AFX_IDB_CHECKS_FLAT, "afx_checks_flat.bmp", 39, 13, 4},
        {AFX_IDB_CHECKS_3D, "afx_checks_3d.bmp", 39, 13, 4},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.file);
        // A bitmap resource is a packed DIB that starts with its 40-byte BITMAPINFOHEADER, with
        // biWidth at 4, biHeight at 8 and biBitCount at 14.
        const Bytes b = Resource(RT_BITMAP, c.id);
        ASSERT_GE(b.size(), 40u);
        EXPECT_EQ(U32(b, 4), static_cast<unsigned long>(c.width));
        EXPECT_EQ(U32(b, 8), static_cast<unsigned long>(c.height));
        EXPECT_EQ(U16(b, 14), static_cast<unsigned>(c.bits));
        // The resource must equal the file with its BITMAPFILEHEADER removed.
        EXPECT_TRUE(SameBytes(b, FileBytes(std::string(MFC_RES_DIR "/") + c.file), 14))
            << "the file without its 14-byte header";
        // Loading through LoadBitmapA proves the platform can build a bitmap from the bytes, not
        // just store them. DeleteObject releases each handle inside the loop.
        HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        // GetObjectA returns the number of bytes it wrote, so a result of sizeof(BITMAP) means the
        // handle really is a bitmap.
        ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        DeleteObject(bitmap);
    }
}

// A cursor group is a 6-byte header (reserved, type, count) followed by one 14-byte entry per
// image, and type 2 marks a cursor directory.
TEST(LibraryResources, TheHelpPointerGroupHoldsTwoMonochromeImages) {
    const Bytes group = Resource(RT_GROUP_CURSOR, AFX_IDC_HELP_POINTER);
    ASSERT_EQ(group.size(), 6u + 2 * 14u);
    EXPECT_EQ(U16(group, 2), 2u) << "a cursor directory";
    ASSERT_EQ(U16(group, 4), 2u) << "two images";
    const unsigned sizes[] = {32, 16};
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        // Each entry holds width, height, planes and bit count as words, the image's byte count as
        // a dword at 8 and the image id as a word at 12. For cursors the height is stored doubled
        // because the image and its mask are stacked.
        const std::size_t e = 6 + 14 * i;
        EXPECT_EQ(U16(group, e + 0), sizes[i]) << "width";
        EXPECT_EQ(U16(group, e + 2), 2 * sizes[i]) << "height, image and mask";
        EXPECT_EQ(U16(group, e + 4), 1u) << "planes";
        EXPECT_EQ(U16(group, e + 6), 1u) << "bits per pixel";
        // The image id is taken from the group entry rather than assumed.
        const Bytes image = Resource(RT_CURSOR, U16(group, e + 12));
        ASSERT_EQ(image.size(), U32(group, e + 8));
        // A cursor image starts with two hotspot words, so its BITMAPINFOHEADER begins at 4 and
        // biBitCount sits at 4 + 14.
        EXPECT_EQ(U16(image, 0), 0u) << "hotspot x, the arrow's tip";
        EXPECT_EQ(U16(image, 2), 0u) << "hotspot y";
        EXPECT_EQ(U32(image, 4), 40u);
        EXPECT_EQ(U16(image, 4 + 14), 1u) << "one bit per pixel";
        // Two colours, then colour bits and mask, each row padded to 4 bytes.
        const std::size_t rows = 4 * ((sizes[i] + 31) / 32) * sizes[i];
        // For 32 pixels each row takes 4 * ((32 + 31) / 32) = 4 bytes, so rows = 4 * 32 = 128 and
        // the size is 4 + 40 + 8 + 256 = 308. For 16 pixels rows = 64, giving 180.
        EXPECT_EQ(image.size(), 4 + 40 + 8 + 2 * rows);
    }
    // Checks that the platform can assemble a usable cursor from the group.
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(AFX_IDC_HELP_POINTER));
    EXPECT_NE(cursor, nullptr);
}

// Every string outside the launcher's blocks (below 61440) is one of the
// library's messages: numbered 61440 to 61888, a single line each.
TEST(LibraryResources, TheLibrarysMessagesSpan61440To61888) {
    const kernel::ResourceDirectory* dir = kernel::module_directory(GetModuleHandleA(nullptr));
    ASSERT_NE(dir, nullptr);
    std::set<unsigned> ids;
    for (const kernel::ResourceEntry& e : dir->entries()) {
        // Type 6 is RT_STRING. String block n holds ids (n - 1) * 16 to (n - 1) * 16 + 15, so
        // block 61440 / 16 + 1 = 3841 is the first that holds library ids, and every lower block
        // is skipped.
        if (!e.type.is_ordinal || e.type.ordinal != 6 || e.name.ordinal < 61440 / 16 + 1) continue;
        const auto* p = reinterpret_cast<const BYTE*>(e.data.data());
        const Bytes block(p, e.data.size());
        std::size_t at = 0;
        // A block is up to 16 counted UTF-16 strings, each a length word followed by that many
        // units, and a zero length means the id is absent. The bound stops early if the block's
        // data is short. For example, block 3869 with i = 0 gives id 61888.
        for (unsigned i = 0; i < 16 && at + 2 <= block.size(); ++i) {
            const unsigned length = U16(block, at);
            if (length) ids.insert((e.name.ordinal - 1) * 16 + i);
            at += 2 + 2 * length;
        }
    }
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(*ids.begin(), 61440u);
    EXPECT_EQ(*ids.rbegin(), 61888u);
    EXPECT_TRUE(ids.count(AFX_IDP_FAILED_TO_LAUNCH_HELP));
    for (unsigned id : ids) {
        SCOPED_TRACE(id);
        char text[256] = {};
        // LoadStringA returns the characters copied, not counting the terminator. With a 256-byte
        // buffer a result of 255 could mean the text was cut, hence the < 255 check.
        const int n = LoadStringA(nullptr, id, text, sizeof text);
        EXPECT_GT(n, 0);
        EXPECT_LT(n, 255);
        // Each message must be a single line with no CR or LF.
        EXPECT_EQ(std::string(text).find_first_of("\r\n"), std::string::npos);
    }
    char text[64] = {};
    ASSERT_GT(LoadStringA(nullptr, AFX_IDP_FAILED_TO_LAUNCH_HELP, text, sizeof text), 0);
    EXPECT_STREQ(text, "Failed to launch help.");
}

// The launcher's own artwork is compiled in unchanged beside the library's.
TEST(LibraryResources, TheLaunchersOwnArtworkIsStillTheBytesOfItsFiles) {
    const struct {
        unsigned id;
        const char* file;
    } pictures[] = {{IDB_MENU_NORMAL, "menu_normal.bmp"},
                    {IDB_MENU_INSTALL, "menu_install.bmp"},
                    {IDB_MENU_EXIT, "menu_exit.bmp"},
                    {IDB_MENU_BROWSE, "menu_browse.bmp"}};
    // Each launcher bitmap must be its file minus the 14-byte file header.
    for (const auto& p : pictures)
        EXPECT_TRUE(SameBytes(Resource(RT_BITMAP, p.id), FileBytes(std::string(RES_DIR "/") + p.file), 14)) << p.file;
    // An icon or cursor file: 6 bytes of directory, one 16-byte entry, then
    // the image; the resource holds the image (a cursor's with its hotspot
    // in front, as the file's entry gives it).
    const std::vector<BYTE> icon = FileBytes(RES_DIR "/launcher.ico");
    const Bytes iconGroup = Resource(RT_GROUP_ICON, IDI_LAUNCHER);
    ASSERT_EQ(iconGroup.size(), 20u);
    // A 20-byte group is the 6-byte header plus exactly one 14-byte entry, whose image id is at 6
    // + 12. An .ico file has 6 + 16 = 22 bytes before its image, hence skip 22.
    EXPECT_TRUE(SameBytes(Resource(RT_ICON, U16(iconGroup, 6 + 12)), icon, 22));
    const std::vector<BYTE> hand = FileBytes(RES_DIR "/hand.cur");
    const Bytes handGroup = Resource(RT_GROUP_CURSOR, IDC_POINTER_HAND);
    ASSERT_EQ(handGroup.size(), 20u);
    const Bytes handImage = Resource(RT_CURSOR, U16(handGroup, 6 + 12));
    ASSERT_GT(handImage.size(), 4u);
    // subspan(4) drops the hotspot words the cursor resource puts in front, leaving bytes that
    // match the file after its 22-byte directory.
    EXPECT_TRUE(SameBytes(handImage.subspan(4), hand, 22));
}

TEST(LibraryResources, TheListingNamesEachOfThem) {
    const kernel::ResourceDirectory* dir = kernel::module_directory(nullptr);
    ASSERT_NE(dir, nullptr);
    std::ostringstream out;
    resinfo::write_listing(out, *dir);
    std::set<std::string> listed;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string type, name, language;
        // Only the first three whitespace-separated fields of each line are kept; anything after
        // the language is ignored.
        fields >> type >> name >> language;
        listed.insert(type + " " + name + " " + language);
    }
    // 1033 is 0x0409, U.S. English. The string names are block numbers: by the rule above, 3841
    // holds ids 61440 to 61455 and 3869 holds 61888.
    const char* const wanted[] = {
        "DIALOG 30721 1033",       "BITMAP 26567 1033", "BITMAP 30994 1033", "BITMAP 30995 1033", "BITMAP 30996 1033",
        "GROUP_CURSOR 30977 1033", "STRING 3841 1033",  "STRING 3857 1033",  "STRING 3858 1033",  "STRING 3869 1033"};
    for (const char* w : wanted) EXPECT_TRUE(listed.count(w)) << w;
}

}  // namespace
