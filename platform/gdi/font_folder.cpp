// Reading the font folder and indexing its files by name.
#include "font_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace gdi {

FolderEntries ReadFolder(const std::string& folder) {
    FolderEntries entries;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return entries;
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        std::string path = folder + "/" + entry->d_name;
        // The entry's type spares a stat for plain files and folders; a
        // link (or an entry of unknown type) is what it leads to.
        bool is_folder = entry->d_type == DT_DIR;
        bool is_file = entry->d_type == DT_REG;
        if (!is_folder && !is_file) {
            struct stat st {};
            if (stat(path.c_str(), &st) != 0) continue;
            is_folder = S_ISDIR(st.st_mode);
            is_file = S_ISREG(st.st_mode);
        }
        if (is_folder) {
            entries.folders.push_back(std::move(path));
        } else if (is_file) {
            entries.files.push_back(std::move(path));
        }
    }
    return entries;
}

namespace {

// Whether two paths lead to one file; false when either cannot be reached.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

FontFileIndex::FontFileIndex(const std::string& folder, std::string_view prefix) { Add(folder, prefix, 0); }

void FontFileIndex::Add(const std::string& folder, std::string_view prefix, int depth) {
    FolderEntries entries = ReadFolder(folder);
    for (std::string& path : entries.files) {
        const std::string_view name = std::string_view(path).substr(folder.size() + 1);
        if (!name.starts_with(prefix)) continue;
        auto [it, added] = files_.try_emplace(std::string(name));
        if (added) {
            it->second.path = std::move(path);
        } else if (!SameFile(it->second.path, path)) {
            it->second.ambiguous = true;
        }
    }
    if (depth == kFontFolderDepth) return;
    for (const std::string& sub : entries.folders) Add(sub, prefix, depth + 1);
}

const std::string* FontFileIndex::Find(std::string_view name) const {
    const auto it = files_.find(name);
    return it == files_.end() || it->second.ambiguous ? nullptr : &it->second.path;
}

}  // namespace gdi
