// fontconfig behind the faces whose files are not known by name, loaded
// when the first of them is realised (font_libraries.h). It runs on a
// configuration of its own that only ever reads: the font set is built
// here from the system's font folder, from the caches that are valid
// (system and per-user) and by scanning the folders whose cache is stale
// or missing, without writing a cache. (fontconfig's own set-up writes a
// cache file into the first writable cache folder whenever it meets a
// stale or missing cache; nothing here calls it.) With valid caches this
// costs well under a millisecond; a stale folder costs one scan of its font
// files.
#include "fontconfig_fonts.h"

#include <vector>

#include "font_folder.h"
#include "font_libraries.h"

namespace gdi {
namespace {

// The caches that may describe the font folder.
constexpr const char* kFontConfig =
    "<?xml version=\"1.0\"?><fontconfig>"
    "<cachedir>/var/cache/fontconfig</cachedir>"
    "<cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "</fontconfig>";

// The loaded library; only called once LoadFontconfig() succeeded.
const FontconfigFunctions& Fc() { return *LoadFontconfig(); }

const FcChar8* Text(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

class FontSet {
public:
    FontSet() {
        config_ = Fc().FcConfigCreate();
        if (config_ != nullptr && !Fc().FcConfigParseAndLoadFromMemory(config_, Text(kFontConfig), FcTrue)) {
            Fc().FcConfigDestroy(config_);
            config_ = nullptr;
        }
        fonts_ = Fc().FcFontSetCreate();
        if (config_ != nullptr && fonts_ != nullptr) AddFolder(kFontFolder, 0);
    }

    bool Match(const std::string& family, bool bold, bool italic, std::string* file, int* index) {
        if (config_ == nullptr || fonts_ == nullptr || fonts_->nfont == 0) return false;
        FcPattern* pattern = Fc().FcPatternCreate();
        Fc().FcPatternAddString(pattern, FC_FAMILY, Text(family.c_str()));
        Fc().FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        Fc().FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        Fc().FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        Fc().FcConfigSubstitute(config_, pattern, FcMatchPattern);
        Fc().FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* sets[] = {fonts_};
        FcPattern* match = Fc().FcFontSetMatch(config_, sets, 1, pattern, &result);
        Fc().FcPatternDestroy(pattern);
        bool found = false;
        FcChar8* path = nullptr;
        if (match != nullptr && Fc().FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            *file = reinterpret_cast<const char*>(path);
            if (Fc().FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
            found = true;
        }
        if (match != nullptr) Fc().FcPatternDestroy(match);
        return found;
    }

private:
    // Adds the fonts of `folder` and its subfolders: from its cache when
    // that is valid, else by reading the font files (which writes nothing).
    void AddFolder(const std::string& folder, int depth) {
        if (depth > kFontFolderDepth) return;
        std::vector<std::string> subfolders;
        if (FcCache* cache = Fc().FcDirCacheLoad(Text(folder.c_str()), config_, nullptr)) {
            if (FcFontSet* set = Fc().FcCacheCopySet(cache)) {
                for (int i = 0; i < set->nfont; ++i) {
                    Fc().FcPatternReference(set->fonts[i]);
                    Fc().FcFontSetAdd(fonts_, set->fonts[i]);
                }
                Fc().FcFontSetDestroy(set);
            }
            for (int i = 0; i < Fc().FcCacheNumSubdir(cache); ++i) {
                subfolders.emplace_back(reinterpret_cast<const char*>(Fc().FcCacheSubdir(cache, i)));
            }
            Fc().FcDirCacheUnload(cache);
        } else {
            // Each file queried on its own: fontconfig's folder scan would
            // start its default configuration, which writes caches.
            FolderEntries entries = ReadFolder(folder);
            for (const std::string& file : entries.files) {
                int count = 0;
                Fc().FcFreeTypeQueryAll(Text(file.c_str()), static_cast<unsigned>(-1), nullptr, &count, fonts_);
            }
            subfolders = std::move(entries.folders);
        }
        for (const std::string& sub : subfolders) AddFolder(sub, depth + 1);
    }

    FcConfig* config_ = nullptr;
    FcFontSet* fonts_ = nullptr;
};

}  // namespace

bool MatchFontFile(const std::string& family, bool bold, bool italic, std::string* file, int* index) {
    if (LoadFontconfig() == nullptr) return false;
    static FontSet* const set = new FontSet();
    return set->Match(family, bold, italic, file, index);
}

}  // namespace gdi
