// FreeType and fontconfig behind the layer's fonts, both loaded when the
// first font is realised (font_libraries.h). fontconfig runs on a
// configuration of its own that only ever reads: the font set is built here
// from the system's TrueType folder, from the caches that are valid
// (system and per-user) and by scanning the folders whose cache is stale or
// missing, without writing a cache. (fontconfig's own set-up writes a cache
// file into the first writable cache folder whenever it meets a stale or
// missing cache; nothing here calls it.) With valid caches the first text
// costs well under a millisecond of fontconfig; a stale folder costs one scan
// of its font files.
#include "font_engine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "dc.h"
#include "fallback_font.h"
#include "font_libraries.h"

namespace gdi {
namespace {

// Where Debian's TrueType font packages install (fonts-liberation,
// fonts-dejavu-core), and the caches that may describe it.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype";
constexpr const char* kFontConfig =
    "<?xml version=\"1.0\"?><fontconfig>"
    "<cachedir>/var/cache/fontconfig</cachedir>"
    "<cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "</fontconfig>";

// Windows faces and their free substitutes with the same metrics where
// there is one (Liberation for the Arial/Helvetica-metric faces). The
// dialog faces of Windows 95 ("MS Sans Serif" and its aliases, "System")
// map to Liberation Sans, whose cells at the dialog sizes match the bitmap
// face's: 13 pixels high, base unit 6 at 8 points and 96 DPI.
struct Substitute {
    const char* windows_face;
    const char* family;
};
constexpr Substitute kSubstitutes[] = {
    {"", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Helv", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
};

bool SameFace(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

std::string FamilyFor(const char* face) {
    for (const Substitute& s : kSubstitutes) {
        if (SameFace(face, s.windows_face)) return s.family;
    }
    return face;
}

// The loaded libraries; only called once LoadFontLibraries() succeeded.
const FontLibraries& Lib() { return *LoadFontLibraries(); }

class Engine {
public:
    Engine() {
        if (Lib().FT_Init_FreeType(&library_) != 0) library_ = nullptr;
        config_ = Lib().FcConfigCreate();
        if (config_ != nullptr &&
            !Lib().FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(kFontConfig), FcTrue)) {
            Lib().FcConfigDestroy(config_);
            config_ = nullptr;
        }
        fonts_ = Lib().FcFontSetCreate();
        if (config_ != nullptr) AddFolder(reinterpret_cast<const FcChar8*>(kFontFolder), 0);
    }

    // The file and face index fontconfig picks for the family and style.
    bool Find(const std::string& family, bool bold, bool italic, std::string* file, int* index) {
        if (config_ == nullptr || fonts_->nfont == 0) return false;
        FcPattern* pattern = Lib().FcPatternCreate();
        Lib().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        Lib().FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        Lib().FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        Lib().FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        Lib().FcConfigSubstitute(config_, pattern, FcMatchPattern);
        Lib().FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* sets[] = {fonts_};
        FcPattern* match = Lib().FcFontSetMatch(config_, sets, 1, pattern, &result);
        Lib().FcPatternDestroy(pattern);
        bool found = false;
        FcChar8* path = nullptr;
        if (match != nullptr && Lib().FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            *file = reinterpret_cast<const char*>(path);
            if (Lib().FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
            found = true;
        }
        if (match != nullptr) Lib().FcPatternDestroy(match);
        return found;
    }

    FT_Library library() const { return library_; }

private:
    // Adds the fonts of `folder` and its subfolders: from its cache when
    // that is valid, else by reading the font files (which writes nothing).
    void AddFolder(const FcChar8* folder, int depth) {
        if (depth > 8) return;
        std::vector<std::string> subfolders;
        if (FcCache* cache = Lib().FcDirCacheLoad(folder, config_, nullptr)) {
            if (FcFontSet* set = Lib().FcCacheCopySet(cache)) {
                for (int i = 0; i < set->nfont; ++i) {
                    Lib().FcPatternReference(set->fonts[i]);
                    Lib().FcFontSetAdd(fonts_, set->fonts[i]);
                }
                Lib().FcFontSetDestroy(set);
            }
            for (int i = 0; i < Lib().FcCacheNumSubdir(cache); ++i) {
                subfolders.emplace_back(reinterpret_cast<const char*>(Lib().FcCacheSubdir(cache, i)));
            }
            Lib().FcDirCacheUnload(cache);
        } else {
            // Each file queried on its own: fontconfig's folder scan would
            // start its default configuration, which writes caches.
            const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(reinterpret_cast<const char*>(folder)), closedir);
            if (dir) {
                while (dirent* entry = readdir(dir.get())) {
                    if (entry->d_name[0] == '.') continue;
                    const std::string path = std::string(reinterpret_cast<const char*>(folder)) + "/" + entry->d_name;
                    struct stat st {};
                    if (stat(path.c_str(), &st) != 0) continue;
                    if (S_ISDIR(st.st_mode)) {
                        subfolders.push_back(path);
                    } else if (S_ISREG(st.st_mode)) {
                        int count = 0;
                        Lib().FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()),
                                                 static_cast<unsigned>(-1), nullptr, &count, fonts_);
                    }
                }
            }
        }
        for (const std::string& sub : subfolders) AddFolder(reinterpret_cast<const FcChar8*>(sub.c_str()), depth + 1);
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    FcFontSet* fonts_ = nullptr;
};

Engine* g_engine = nullptr;

Engine& TheEngine() {
    if (g_engine == nullptr) g_engine = new Engine();
    return *g_engine;
}

// Rounds half away from zero, as lround does, without needing libm (the
// launcher links no maths library); values beyond int's range give 0.
int RoundToInt(double v) {
    if (!(v > -2e9 && v < 2e9)) return 0;
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

int Ceil26(long v) { return static_cast<int>((v + 63) >> 6); }
int Round26(long v) { return static_cast<int>((v + 32) >> 6); }

class FreeTypeFont : public RealizedFont {
public:
    FreeTypeFont(FT_Face face, int cell_or_em, bool cell, bool embolden) : face_(face), embolden_(embolden) {
        // Windows sizes TrueType fonts by their OS/2 "win" ascent and
        // descent: a positive height is that whole cell, a negative one
        // the em square alone.
        const TT_OS2* os2 = static_cast<const TT_OS2*>(Lib().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const double upem = face->units_per_EM;
        const double asc = os2 != nullptr ? os2->usWinAscent : face->ascender;
        const double desc = os2 != nullptr ? os2->usWinDescent : -face->descender;
        int em = cell ? RoundToInt(cell_or_em * upem / (asc + desc)) : cell_or_em;
        if (em < 1) em = 1;
        Lib().FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
        const double scale = em / upem;
        metrics_.ascent = static_cast<int>(std::ceil(asc * scale - 0.01));
        metrics_.descent = static_cast<int>(std::ceil(desc * scale - 0.01));
        metrics_.height = metrics_.ascent + metrics_.descent;
        metrics_.internal_leading = metrics_.height - em;
        metrics_.max_char_width = Ceil26(Lib().FT_MulFix(face->max_advance_width, face->size->metrics.x_scale));
        metrics_.ave_char_width =
            os2 != nullptr && os2->xAvgCharWidth > 0 ? RoundToInt(os2->xAvgCharWidth * scale) : advance(U'x');
        metrics_.underline_offset = std::max(1, RoundToInt(-face->underline_position * scale));
        metrics_.underline_thickness = std::max(1, RoundToInt(face->underline_thickness * scale));
        metrics_.strikeout_offset = os2 != nullptr ? RoundToInt(os2->yStrikeoutPosition * scale) : em / 3;
    }
    ~FreeTypeFont() override { Lib().FT_Done_Face(face_); }

    const FontMetrics& metrics() const override { return metrics_; }

    const GlyphImage& glyph(char32_t ch) override {
        auto it = glyphs_.find(ch);
        if (it != glyphs_.end()) return it->second;
        GlyphImage& g = glyphs_[ch];
        if (ch < 0x20 || ch == 0x7F) return g;
        if (Lib().FT_Load_Char(face_, ch, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return g;
        FT_GlyphSlot slot = face_->glyph;
        if (embolden_) Lib().FT_GlyphSlot_Embolden(slot);
        g.advance = Round26(slot->advance.x);
        if (Lib().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& b = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(b.width);
        g.rows = static_cast<int>(b.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
            const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
            for (int x = 0; x < g.width; ++x) g.coverage[static_cast<std::size_t>(y) * g.width + x] = row[x];
        }
        return g;
    }

    int advance(char32_t ch) override {
        if (auto it = glyphs_.find(ch); it != glyphs_.end()) return it->second.advance;
        if (auto it = advances_.find(ch); it != advances_.end()) return it->second;
        int a = 0;
        if (ch >= 0x20 && ch != 0x7F && Lib().FT_Load_Char(face_, ch, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
            if (embolden_) Lib().FT_GlyphSlot_Embolden(face_->glyph);
            a = Round26(face_->glyph->advance.x);
        }
        advances_.emplace(ch, a);
        return a;
    }

private:
    FT_Face face_;
    bool embolden_;
    FontMetrics metrics_;
    std::unordered_map<char32_t, GlyphImage> glyphs_;
    std::unordered_map<char32_t, int> advances_;  // of glyphs measured but not drawn
};

// The bytes of a font file, read once and kept for the process. FreeType
// reads faces from memory so that no descriptor stays open (a started
// program inherits none).
const std::vector<FT_Byte>* FileBytes(const std::string& path) {
    static std::map<std::string, std::vector<FT_Byte>> files;
    if (auto it = files.find(path); it != files.end()) return &it->second;
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) close(fd);
        }
    } file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return nullptr;
    std::vector<FT_Byte> bytes;
    FT_Byte chunk[65536];
    ssize_t n;
    while ((n = read(file.fd, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    if (n < 0 || bytes.empty()) return nullptr;
    return &files.emplace(path, std::move(bytes)).first->second;
}

// What a LOGFONTA asks of the engine: the substitute family, the height
// (0 resolved to the default size), bold and italic.
struct Request {
    std::string family;
    LONG height;
    bool bold;
    bool italic;
};

Request RequestFor(const LOGFONTA& lf) {
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    // A height of 0 asks for the default size: 8 points on this screen.
    return {FamilyFor(face), lf.lfHeight != 0 ? lf.lfHeight : -MulDiv(8, ScreenDpi(), 72), lf.lfWeight >= FW_SEMIBOLD,
            lf.lfItalic != 0};
}

// The dialog faces were raster fonts with fixed cells at the sizes they
// were made in. Their substitute's cells at those sizes (8 points at 96,
// 120, 144 and 192 DPI, and the bold System font's 16-pixel cell scaled
// alike) are known here, so that a dialog is laid out without opening any
// font: the width of the 52 letters A-Z a-z and the cell height, as the
// engine measures them.
struct FixedCell {
    LONG height;  // as in LOGFONTA: negative for the em, positive for the cell
    bool bold;
    int letters_width;
    int cell_height;
};
constexpr const char* kFixedCellFamily = "Liberation Sans";
constexpr FixedCell kFixedCells[] = {
    {-11, false, 334, 13}, {-13, false, 397, 15}, {-16, false, 491, 19}, {-21, false, 646, 25},
    {16, true, 452, 16},   {20, true, 574, 21},   {24, true, 674, 25},   {32, true, 928, 34},
};

}  // namespace

bool FontEngineStarted() { return g_engine != nullptr; }

bool FixedDialogCell(const LOGFONTA& lf, int* letters_width, int* cell_height) {
    const Request r = RequestFor(lf);
    if (r.italic || r.family != kFixedCellFamily) return false;
    for (const FixedCell& c : kFixedCells) {
        if (c.height == r.height && c.bold == r.bold) {
            *letters_width = c.letters_width;
            *cell_height = c.cell_height;
            return true;
        }
    }
    return false;
}

RealizedFont* Realize(const LOGFONTA& lf) {
    const Request r = RequestFor(lf);
    using Key = std::tuple<std::string, LONG, bool, bool>;
    static std::map<Key, std::unique_ptr<RealizedFont>> cache;
    const Key key{r.family, r.height, r.bold, r.italic};
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    if (LoadFontLibraries() == nullptr) return FallbackFont(lf);

    Engine& engine = TheEngine();
    std::string file;
    int index = 0;
    FT_Face ft = nullptr;
    const std::vector<FT_Byte>* bytes = nullptr;
    if (engine.library() == nullptr || !engine.Find(r.family, r.bold, r.italic, &file, &index) ||
        (bytes = FileBytes(file)) == nullptr ||
        Lib().FT_New_Memory_Face(engine.library(), bytes->data(), static_cast<FT_Long>(bytes->size()), index, &ft) !=
            0) {
        return FallbackFont(lf);  // not cached: a later call may find the file readable
    }
    const bool face_is_bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const LONG magnitude = r.height < 0 ? -r.height : r.height;
    auto font = std::make_unique<FreeTypeFont>(ft, static_cast<int>(magnitude), r.height > 0, r.bold && !face_is_bold);
    RealizedFont* raw = font.get();
    cache.emplace(key, std::move(font));
    return raw;
}

}  // namespace gdi
