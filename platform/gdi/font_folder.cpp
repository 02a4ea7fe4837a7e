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
    struct stat self {};
    if (fstat(dirfd(dir.get()), &self) != 0) return entries;
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        std::string path = folder + "/" + entry->d_name;
        // The entry's type spares a stat for plain files and folders; a
        // link (or an entry of unknown type) is what it leads to.
        unsigned char type = entry->d_type;
        FolderFile file{std::move(path), self.st_dev, entry->d_ino};
        if (type != DT_REG && type != DT_DIR) {
            struct stat st {};
            if (stat(file.path.c_str(), &st) != 0) continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
            file.device = st.st_dev;
            file.inode = st.st_ino;
        }
        if (type == DT_DIR) {
            entries.folders.push_back(std::move(file.path));
        } else if (type == DT_REG) {
            entries.files.push_back(std::move(file));
        }
    }
    return entries;
}

FontFileIndex::FontFileIndex(const std::string& folder, std::string_view prefix) { Add(folder, prefix, 0); }

void FontFileIndex::Add(const std::string& folder, std::string_view prefix, int depth) {
    FolderEntries entries = ReadFolder(folder);
    for (FolderFile& file : entries.files) {
        const std::string_view name = std::string_view(file.path).substr(folder.size() + 1);
        if (!name.starts_with(prefix)) continue;
        auto [it, added] = files_.try_emplace(std::string(name));
        if (added) {
            it->second.file = std::move(file);
        } else if (it->second.file.device != file.device || it->second.file.inode != file.inode) {
            it->second.ambiguous = true;
        }
    }
    if (depth == kFontFolderDepth) return;
    for (const std::string& sub : entries.folders) Add(sub, prefix, depth + 1);
}

const std::string* FontFileIndex::Find(std::string_view name) const {
    const auto it = files_.find(name);
    return it == files_.end() || it->second.ambiguous ? nullptr : &it->second.file.path;
}

}  // namespace gdi
