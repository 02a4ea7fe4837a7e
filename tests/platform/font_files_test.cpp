// Which font file text is drawn from: the free substitute faces' files are
// found by their names, without fontconfig, and are the files fontconfig
// matches; a name that two different files have is left to fontconfig, as
// is every other face.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "font_engine.h"
#include "font_folder.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

LOGFONTA Font(const char* face, LONG height, bool bold, bool italic) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

bool Loaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

// Draws a line in `lf` into a memory DC.
void DrawSomeText(const LOGFONTA& lf) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 40);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old_font = SelectObject(dc, font);
    RECT r{0, 0, 200, 40};
    EXPECT_GT(DrawTextA(dc, "Failed to launch help.", -1, &r, DT_LEFT | DT_NOPREFIX), 0);
    SelectObject(dc, old_font);
    DeleteObject(font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(FontFiles, TheDialogFacesAreDrawnWithoutLoadingFontconfigAndOtherFacesLoadIt) {
    // Runs first in this executable: nothing has loaded fontconfig yet.
    ASSERT_FALSE(Loaded("libfontconfig.so.1"));
    DrawSomeText(Font("MS Sans Serif", -11, false, false));
    DrawSomeText(Font("System", 16, true, false));
    EXPECT_TRUE(Loaded("libfreetype.so.6"));
    EXPECT_FALSE(Loaded("libfontconfig.so.1"));
    DrawSomeText(Font("DejaVu Sans", -11, false, false));
    EXPECT_TRUE(Loaded("libfontconfig.so.1"));
}

TEST(FontFiles, EachSubstituteFileFoundByNameIsTheFileFontconfigMatches) {
    // The dialog faces' files are there (the test machine has the fonts
    // the launcher is made for), so the comparison is not an empty one.
    EXPECT_FALSE(gdi::KnownFontFile(Font("MS Sans Serif", -11, false, false)).empty());
    EXPECT_FALSE(gdi::KnownFontFile(Font("System", 16, true, false)).empty());
    for (const char* face : {"MS Sans Serif", "Arial", "Times New Roman", "Courier New", "Liberation Sans"}) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                const LOGFONTA lf = Font(face, -11, bold, italic);
                SCOPED_TRACE(std::string(face) + (bold ? " bold" : "") + (italic ? " italic" : ""));
                const std::string known = gdi::KnownFontFile(lf);
                if (known.empty()) continue;
                std::string matched;
                int index = -1;
                ASSERT_TRUE(gdi::MatchedFontFile(lf, &matched, &index));
                EXPECT_EQ(known, matched);
                EXPECT_EQ(index, 0);
            }
        }
    }
    EXPECT_TRUE(gdi::KnownFontFile(Font("DejaVu Sans", -11, false, false)).empty()) << "not a substitute";
}

// A folder tree made for one case, removed with the object.
class Tree {
public:
    Tree() {
        char dir[] = "/tmp/font-folder-XXXXXX";
        if (mkdtemp(dir) != nullptr) root_ = dir;
    }
    ~Tree() {
        if (!root_.empty()) fs::remove_all(root_);
    }
    const std::string& root() const { return root_; }
    // A file with `text` in it at `path` (below the root), its folders made.
    void File(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(root_ + "/" + path).parent_path());
        std::ofstream(root_ + "/" + path) << text;
    }
    // A link at `path` to `target` (as written into the link).
    void Link(const std::string& path, const std::string& target) {
        fs::create_directories(fs::path(root_ + "/" + path).parent_path());
        fs::create_symlink(target, root_ + "/" + path);
    }

private:
    std::string root_;
};

TEST(FontFolder, AFileIsFoundByItsNameOnlyWhereNoOtherFileHasThatName) {
    // Each case's folder is fonts/ in a tree of its own; what lies beside
    // it is outside it.
    constexpr const char* kName = "LiberationSans-Regular.ttf";
    const std::string file = std::string("fonts/liberation/") + kName;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // path, contents
        std::vector<std::pair<std::string, std::string>> links;  // path, target
        std::string expected;                                    // empty: not found
    };
    const Case cases[] = {
        {"one file", {{file, "a"}}, {}, file},
        {"the same name in two folders", {{file, "a"}, {"fonts/liberation2/LiberationSans-Regular.ttf", "b"}}, {}, ""},
        {"a link to the file under the same name",
         {{file, "a"}},
         {{"fonts/other/LiberationSans-Regular.ttf", "../liberation/LiberationSans-Regular.ttf"}},
         file},
        {"a link that leads nowhere beside the file",
         {{file, "a"}},
         {{"fonts/other/LiberationSans-Regular.ttf", "../missing.ttf"}},
         file},
        {"a folder that is a link to one outside",
         {{"outside/LiberationSans-Regular.ttf", "a"}},
         {{"fonts/liberation", "../outside"}},
         file},
        {"only outside", {{"outside/LiberationSans-Regular.ttf", "a"}}, {}, ""},
        {"only in a folder whose name begins with a dot", {{"fonts/.cache/LiberationSans-Regular.ttf", "a"}}, {}, ""},
        {"only another style and family",
         {{"fonts/l/LiberationSans-Bold.ttf", "a"}, {"fonts/l/DejaVuSans.ttf", "b"}},
         {},
         ""},
        {"eight folders down",
         {{"fonts/1/2/3/4/5/6/7/8/LiberationSans-Regular.ttf", "a"}},
         {},
         "fonts/1/2/3/4/5/6/7/8/LiberationSans-Regular.ttf"},
        {"nine folders down", {{"fonts/1/2/3/4/5/6/7/8/9/LiberationSans-Regular.ttf", "a"}}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        ASSERT_FALSE(tree.root().empty());
        for (const auto& [path, text] : c.files) tree.File(path, text);
        for (const auto& [path, target] : c.links) tree.Link(path, target);
        const gdi::FontFileIndex index(tree.root() + "/fonts", "Liberation");
        const std::string* found = index.Find(kName);
        if (c.expected.empty()) {
            EXPECT_EQ(found, nullptr) << *found;
        } else {
            // The file itself or a link to it: either is the one file.
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(fs::equivalent(*found, tree.root() + "/" + c.expected)) << *found;
        }
    }
    // A folder that cannot be read holds nothing.
    EXPECT_EQ(gdi::FontFileIndex("/nonexistent-font-folder", "Liberation").Find(kName), nullptr);
}

}  // namespace
