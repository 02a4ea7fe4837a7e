// The system's font folder read as the font set of it is read (names
// beginning with a dot skipped, links followed, eight levels of subfolders),
// and the files in it found by their names alone: Debian's packages of the
// free faces that stand in for the Windows ones install each style under a
// fixed file name, so such a file is found without fontconfig and without
// opening any font. Internal to the gdi library.
#ifndef GDI_FONT_FOLDER_H
#define GDI_FONT_FOLDER_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// Where Debian's TrueType font packages install (fonts-liberation,
// fonts-dejavu-core).
inline constexpr const char* kFontFolder = "/usr/share/fonts/truetype";

// How deep below the font folder its subfolders are read.
inline constexpr int kFontFolderDepth = 8;

// Paths of the entries of a folder.
struct FolderEntries {
    std::vector<std::string> files;    // regular files, links to them included
    std::vector<std::string> folders;  // subfolders, links to folders included
};

// The entries of `folder` but those whose names begin with a dot and those
// that are neither files nor folders (or links to nothing); nothing when it
// cannot be read.
FolderEntries ReadFolder(const std::string& folder);

// The files under a folder whose names begin with a prefix, by name.
class FontFileIndex {
public:
    // Reads `folder` and its subfolders down to kFontFolderDepth levels.
    FontFileIndex(const std::string& folder, std::string_view prefix);

    // The path of the file named `name` (the whole name, case as given);
    // nullptr when there is none, or when two different files have that
    // name (a link and the file it leads to are one file): which of them a
    // font set prefers is fontconfig's to say.
    const std::string* Find(std::string_view name) const;

private:
    void Add(const std::string& folder, std::string_view prefix, int depth);

    struct Entry {
        std::string path;
        bool ambiguous = false;
    };
    std::map<std::string, Entry, std::less<>> files_;
};

}  // namespace gdi

#endif
