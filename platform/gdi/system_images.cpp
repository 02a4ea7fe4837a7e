// The system's own icons and the hand cursor, drawn procedurally: the
// warning triangle the message box shows, the application icon, and the
// pointing hand of IDC_HAND. The icons are drawn when the layer is
// compiled, so that the first message box does not wait for their
// supersampling.
#include <array>
#include <string_view>

#include "icons.h"

namespace gdi {
namespace {

using IconPixels = std::array<std::uint32_t, kIconSize * kIconSize>;

// Rounds half away from zero, as lround does, without needing libm (the
// launcher links no maths library); values beyond int's range give 0.
constexpr int RoundToInt(double v) {
    if (!(v > -2e9 && v < 2e9)) return 0;
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

constexpr double Abs(double v) { return v < 0 ? -v : v; }

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

display::CursorImage Blank(int hot_x, int hot_y) {
    display::CursorImage c;
    c.image = display::Image::Filled(kIconSize, kIconSize, 0u);
    c.hot_x = hot_x;
    c.hot_y = hot_y;
    return c;
}

display::CursorImage IconOf(const IconPixels& pixels) {
    display::CursorImage c;
    c.image.width = kIconSize;
    c.image.height = kIconSize;
    c.image.pixels.assign(pixels.begin(), pixels.end());
    c.hot_x = kIconSize / 2;
    c.hot_y = kIconSize / 2;
    return c;
}

// Puts `colour` over pixel (x, y) with coverage `cover` (0..1), straight alpha.
constexpr void Cover(IconPixels& img, int x, int y, std::uint32_t colour, double cover) {
    if (cover <= 0.0 || x < 0 || y < 0 || x >= kIconSize || y >= kIconSize) return;
    std::uint32_t& d = img[static_cast<std::size_t>(y * kIconSize + x)];
    const double sa = cover * ((colour >> 24) / 255.0);
    const double da = (d >> 24) / 255.0;
    const double oa = sa + da * (1.0 - sa);
    if (oa <= 0.0) return;
    std::uint32_t out = static_cast<std::uint32_t>(RoundToInt(oa * 255.0)) << 24;
    for (int shift : {16, 8, 0}) {
        const double s = (colour >> shift) & 0xFFu;
        const double t = (d >> shift) & 0xFFu;
        out |= static_cast<std::uint32_t>(RoundToInt((s * sa + t * da * (1.0 - sa)) / oa)) << shift;
    }
    d = out;
}

// Fills the shape `inside(px, py)` (coordinates in pixels) with 4x4
// supersampling, so that its edges come out smooth.
template <class Inside>
constexpr void Fill(IconPixels& img, std::uint32_t colour, Inside inside) {
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1 : 0;
            Cover(img, x, y, colour, hits / 16.0);
        }
    }
}

// Inside the triangle with apex (16, ay) and base corners at y = by.
constexpr bool InTriangle(double px, double py, double ay, double by, double half_base) {
    if (py < ay || py > by) return false;
    const double half = half_base * (py - ay) / (by - ay);
    return Abs(px - 16.0) <= half;
}

constexpr bool InBox(double px, double py, double x0, double y0, double x1, double y1) {
    return px >= x0 && px <= x1 && py >= y0 && py <= y1;
}

constexpr IconPixels DrawWarning() {
    IconPixels img{};
    // A black rim, the yellow face inside it, then the exclamation mark.
    Fill(img, kBlack, [](double x, double y) { return InTriangle(x, y, 1.0, 30.0, 15.5); });
    Fill(img, 0xFFFFFF00u, [](double x, double y) { return InTriangle(x, y, 4.2, 28.6, 12.6); });
    Fill(img, kBlack, [](double x, double y) {
        const bool bar =
            InBox(x, y, 14.5, 10.0, 17.5, 21.0) || (y > 21.0 && y < 22.0 && Abs(x - 16.0) < 1.5 - (y - 21.0) * 0.5);
        const double dx = x - 16.0, dy = y - 25.0;
        return bar || dx * dx + dy * dy <= 2.0 * 2.0;
    });
    return img;
}

constexpr IconPixels DrawApplication() {
    IconPixels img{};
    // A window: black frame, navy title bar, white client area.
    Fill(img, kBlack, [](double x, double y) { return x >= 2 && x < 30 && y >= 4 && y < 28; });
    Fill(img, 0xFF000080u, [](double x, double y) { return x >= 3 && x < 29 && y >= 5 && y < 10; });
    Fill(img, kWhite, [](double x, double y) { return x >= 3 && x < 29 && y >= 10 && y < 27; });
    return img;
}

constexpr IconPixels kWarning = DrawWarning();
constexpr IconPixels kApplication = DrawApplication();

}  // namespace

display::CursorImage WarningIconImage() { return IconOf(kWarning); }

display::CursorImage ApplicationIconImage() { return IconOf(kApplication); }

display::CursorImage HandCursorImage() {
    // X outline, . white fill; the hotspot is the tip of the index finger.
    static constexpr std::string_view kRows[] = {
        "      XX         ", "     X..X        ", "     X..X        ", "     X..X        ", "     X..X        ",
        "     X..XXX      ", "     X..X..XXX   ", "     X..X..X..XX ", "  XX X..X..X..X.X", " X..XX........X.X",
        " X...X..........X", "  X.............X", "  X.............X", "   X............X", "   X...........X ",
        "    X..........X ", "    X.........X  ", "     X........X  ", "     X........X  ", "     XXXXXXXXXX  ",
    };
    display::CursorImage c = Blank(6, 0);
    for (int y = 0; y < static_cast<int>(std::size(kRows)); ++y) {
        for (int x = 0; x < static_cast<int>(kRows[y].size()); ++x) {
            const char ch = kRows[y][static_cast<std::size_t>(x)];
            if (ch == ' ') continue;
            c.image.at(x, y) = ch == 'X' ? kBlack : kWhite;
        }
    }
    return c;
}

}  // namespace gdi
