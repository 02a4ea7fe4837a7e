// FreeType behind the layer's fonts, loaded when the first font is
// realised (font_libraries.h). A face is read from its file: the file of a
// free substitute face that Debian's packages install under a fixed name is
// found by that name (font_folder.h), which is the file fontconfig would
// match for it, without loading fontconfig; any other face is matched by
// fontconfig (fontconfig_fonts.h). Font files are mapped, not read.
#include "font_engine.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>

#include "dc.h"
#include "fallback_font.h"
#include "font_folder.h"
#include "font_libraries.h"
#include "fontconfig_fonts.h"

namespace gdi {
namespace {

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

// The substitutes' files as their packages name them: the family without
// its spaces, a dash, the style ("Regular", "Bold", "Italic",
// "BoldItalic") and ".ttf".
struct KnownFamily {
    const char* family;
    const char* file_stem;
};
constexpr KnownFamily kKnownFamilies[] = {
    {"Liberation Sans", "LiberationSans"},
    {"Liberation Serif", "LiberationSerif"},
    {"Liberation Mono", "LiberationMono"},
};
// What every known file's name begins with.
constexpr const char* kKnownFilePrefix = "Liberation";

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

// The loaded library; only called once LoadFreeType() succeeded.
const FreeTypeFunctions& Ft() { return *LoadFreeType(); }

bool g_started = false;

// FreeType's library object, made on the first call; nullptr when it could
// not start. Only called once LoadFreeType() succeeded.
FT_Library Library() {
    static const FT_Library library = [] {
        g_started = true;
        FT_Library made = nullptr;
        return Ft().FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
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
        const TT_OS2* os2 = static_cast<const TT_OS2*>(Ft().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const double upem = face->units_per_EM;
        const double asc = os2 != nullptr ? os2->usWinAscent : face->ascender;
        const double desc = os2 != nullptr ? os2->usWinDescent : -face->descender;
        int em = cell ? RoundToInt(cell_or_em * upem / (asc + desc)) : cell_or_em;
        if (em < 1) em = 1;
        Ft().FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
        const double scale = em / upem;
        metrics_.ascent = static_cast<int>(std::ceil(asc * scale - 0.01));
        metrics_.descent = static_cast<int>(std::ceil(desc * scale - 0.01));
        metrics_.height = metrics_.ascent + metrics_.descent;
        metrics_.internal_leading = metrics_.height - em;
        metrics_.max_char_width = Ceil26(Ft().FT_MulFix(face->max_advance_width, face->size->metrics.x_scale));
        metrics_.ave_char_width =
            os2 != nullptr && os2->xAvgCharWidth > 0 ? RoundToInt(os2->xAvgCharWidth * scale) : advance(U'x');
        metrics_.underline_offset = std::max(1, RoundToInt(-face->underline_position * scale));
        metrics_.underline_thickness = std::max(1, RoundToInt(face->underline_thickness * scale));
        metrics_.strikeout_offset = os2 != nullptr ? RoundToInt(os2->yStrikeoutPosition * scale) : em / 3;
    }
    ~FreeTypeFont() override { Ft().FT_Done_Face(face_); }

    const FontMetrics& metrics() const override { return metrics_; }

    const GlyphImage& glyph(char32_t ch) override {
        auto it = glyphs_.find(ch);
        if (it != glyphs_.end()) return it->second;
        GlyphImage& g = glyphs_[ch];
        if (ch < 0x20 || ch == 0x7F) return g;
        if (Ft().FT_Load_Char(face_, ch, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return g;
        FT_GlyphSlot slot = face_->glyph;
        if (embolden_) Ft().FT_GlyphSlot_Embolden(slot);
        g.advance = Round26(slot->advance.x);
        if (Ft().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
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

    // The glyph is rendered as it is measured: text is measured to be
    // drawn (a box is laid out, then painted), and hinting it once more to
    // draw it would cost as much again.
    int advance(char32_t ch) override { return glyph(ch).advance; }

private:
    FT_Face face_;
    bool embolden_;
    FontMetrics metrics_;
    std::unordered_map<char32_t, GlyphImage> glyphs_;
};

// The bytes of a font file, mapped read-only and kept for the process, as
// FreeType maps the files it opens itself: only the parts of it that are
// read come into memory, and no descriptor stays open (a started program
// inherits none). Font packages replace a file by a new one under the same
// name, which leaves the mapped bytes as they were. Empty when the file
// cannot be opened or mapped, or is empty.
std::span<const FT_Byte> FileBytes(const std::string& path) {
    static std::map<std::string, std::span<const FT_Byte>> files;
    if (auto it = files.find(path); it != files.end()) return it->second;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    void* bytes = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    close(fd);
    if (bytes == MAP_FAILED) return {};
    const std::span<const FT_Byte> file(static_cast<const FT_Byte*>(bytes), static_cast<std::size_t>(st.st_size));
    return files.emplace(path, file).first->second;
}

// The face `index` of the font file at `path`; nullptr when the file
// cannot be read or holds no such face.
FT_Face OpenFace(FT_Library library, const std::string& path, int index) {
    const std::span<const FT_Byte> bytes = FileBytes(path);
    FT_Face face = nullptr;
    if (bytes.empty() ||
        Ft().FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face) != 0) {
        return nullptr;
    }
    return face;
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

// Whether `face` is of the family and in the style that `r` asks for.
bool IsFaceAskedFor(FT_Face face, const Request& r) {
    const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return face->family_name != nullptr && r.family == face->family_name && bold == r.bold && italic == r.italic;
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

bool FontEngineStarted() { return g_started; }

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

std::string KnownFontFile(const LOGFONTA& lf) {
    const Request r = RequestFor(lf);
    const KnownFamily* known = nullptr;
    for (const KnownFamily& k : kKnownFamilies) {
        if (r.family == k.family) known = &k;
    }
    if (known == nullptr) return {};
    static const FontFileIndex index(kFontFolder, kKnownFilePrefix);
    const char* style = r.bold ? (r.italic ? "BoldItalic" : "Bold") : (r.italic ? "Italic" : "Regular");
    const std::string* path = index.Find(std::string(known->file_stem) + "-" + style + ".ttf");
    return path != nullptr ? *path : std::string();
}

bool MatchedFontFile(const LOGFONTA& lf, std::string* file, int* index) {
    const Request r = RequestFor(lf);
    return MatchFontFile(r.family, r.bold, r.italic, file, index);
}

RealizedFont* Realize(const LOGFONTA& lf) {
    const Request r = RequestFor(lf);
    using Key = std::tuple<std::string, LONG, bool, bool>;
    static std::map<Key, std::unique_ptr<RealizedFont>> cache;
    const Key key{r.family, r.height, r.bold, r.italic};
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    const FT_Library library = LoadFreeType() != nullptr ? Library() : nullptr;
    if (library == nullptr) return FallbackFont(lf);

    // The known file, when it holds the face asked for (a file under that
    // name with another face in it is left to fontconfig), else the file
    // fontconfig matches.
    FT_Face ft = nullptr;
    if (const std::string known = KnownFontFile(lf); !known.empty()) ft = OpenFace(library, known, 0);
    if (ft != nullptr && !IsFaceAskedFor(ft, r)) {
        Ft().FT_Done_Face(ft);
        ft = nullptr;
    }
    std::string file;
    int index = 0;
    if (ft == nullptr && MatchedFontFile(lf, &file, &index)) ft = OpenFace(library, file, index);
    if (ft == nullptr) return FallbackFont(lf);  // not cached: a later call may find the file readable
    const bool face_is_bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const LONG magnitude = r.height < 0 ? -r.height : r.height;
    auto font = std::make_unique<FreeTypeFont>(ft, static_cast<int>(magnitude), r.height > 0, r.bold && !face_is_bold);
    RealizedFont* raw = font.get();
    cache.emplace(key, std::move(font));
    return raw;
}

}  // namespace gdi
