// Stock objects and the system colours of the classic Windows 95 scheme,
// with one stock brush per system colour.
#include <array>
#include <cstring>

#include "dc.h"

namespace gdi {
namespace {

// There is one entry per COLOR_ index from 0 through COLOR_INFOBK, and kSysColors is indexed
// directly by that constant, so its rows must stay in this order.
constexpr int kColorCount = COLOR_INFOBK + 1;

constexpr std::array<COLORREF, kColorCount> kSysColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};

template <class T, class... Args>
T* MakeStock(Args&&... args) {
    auto o = std::make_unique<T>(std::forward<Args>(args)...);
    // The object is flagged as stock before Register takes ownership of it and returns the raw
    // pointer that the callers' static tables keep.
    o->stock = true;
    return Register(std::move(o));
}

Brush* StockBrush(int index) {
    // The brushes are built once, on the first call, in index order WHITE_BRUSH through NULL_BRUSH
    // (0 to 5). Only the last, at NULL_BRUSH, is constructed with true.
    static const std::array<Brush*, 6> brushes = {
        MakeStock<Brush>(false, RGB(255, 255, 255)), MakeStock<Brush>(false, RGB(192, 192, 192)),
        MakeStock<Brush>(false, RGB(128, 128, 128)), MakeStock<Brush>(false, RGB(64, 64, 64)),
        MakeStock<Brush>(false, RGB(0, 0, 0)),       MakeStock<Brush>(true, RGB(0, 0, 0)),
    };
    // There is no range check here: both callers pass an index already within
    // WHITE_BRUSH..NULL_BRUSH.
    return brushes[static_cast<std::size_t>(index)];
}

LOGFONTA StockLogFont(const char* face, LONG height, LONG weight) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // At most LF_FACESIZE - 1 bytes are copied, which leaves the last byte of the zeroed
    // lfFaceName untouched. A long face name is therefore cut short but still terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The stock fonts follow the screen DPI, which tests may change between
// uses: their heights are brought up to date whenever they are handed out.
FontObject* StockFont(int index) {
    static FontObject* system = MakeStock<FontObject>(StockLogFont("System", 16, FW_BOLD));
    static FontObject* gui = MakeStock<FontObject>(StockLogFont("MS Shell Dlg", -11, FW_NORMAL));
    static FontObject* ansi_var = MakeStock<FontObject>(StockLogFont("MS Sans Serif", -11, FW_NORMAL));
    // The heights given to StockLogFont above are only starting values, and they are recomputed on
    // every call. At 96 dpi the system font gets 16 and the others -MulDiv(8, 96, 72) = -11 (10.67
    // rounded); at 144 dpi they get 24 and -16.
    const int dpi = ScreenDpi();
    system->lf.lfHeight = MulDiv(16, dpi, 96);
    gui->lf.lfHeight = -MulDiv(8, dpi, 72);
    ansi_var->lf.lfHeight = -MulDiv(8, dpi, 72);
    switch (index) {
    case SYSTEM_FONT: return system;
    case DEFAULT_GUI_FONT: return gui;
    case ANSI_VAR_FONT: return ansi_var;
    // This is reached only from internal callers, because GetStockObject passes just the three
    // indexes handled above.
    default: return nullptr;
    }
}

}  // namespace

Brush* DefaultBrush() { return StockBrush(WHITE_BRUSH); }
FontObject* DefaultFont() { return StockFont(SYSTEM_FONT); }

}  // namespace gdi

extern "C" {

HGDIOBJ WINAPI GetStockObject(int i) {
    if (i >= WHITE_BRUSH && i <= NULL_BRUSH) return gdi::StockBrush(i);
    if (i == SYSTEM_FONT || i == DEFAULT_GUI_FONT || i == ANSI_VAR_FONT) return gdi::StockFont(i);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

DWORD WINAPI GetSysColor(int nIndex) {
    // An index out of range gives 0, the same value as black, and sets no last error.
    if (nIndex < 0 || nIndex >= gdi::kColorCount) return 0;
    return gdi::kSysColors[static_cast<std::size_t>(nIndex)];
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
    if (nIndex < 0 || nIndex >= gdi::kColorCount) return nullptr;
    // Each index's brush is made on its first request and then cached, so repeated calls return
    // the same handle.
    static std::array<gdi::Brush*, gdi::kColorCount> brushes{};
    gdi::Brush*& b = brushes[static_cast<std::size_t>(nIndex)];
    if (b == nullptr) b = gdi::MakeStock<gdi::Brush>(false, gdi::kSysColors[static_cast<std::size_t>(nIndex)]);
    return reinterpret_cast<HBRUSH>(b);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    // The mask keeps only the low three bytes of the COLORREF (red, green and blue). Each call
    // registers a new brush, which is not flagged as stock.
    return reinterpret_cast<HBRUSH>(gdi::Register(std::make_unique<gdi::Brush>(false, color & 0xFFFFFFu)));
}

}  // extern "C"
