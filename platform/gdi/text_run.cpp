// Conversion, measuring and drawing of single lines of text.
#include "text_run.h"

namespace gdi {
namespace {

void FillSpan(const Canvas& c, const RECT& clip, const RECT& span, std::uint32_t pixel) {
    // The span is clipped first, so both loops stay inside the clip. A span lying wholly outside
    // it gives the all-zero rectangle, and no pixel is written.
    const RECT r = Intersect(span, clip);
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = c.row(y);
        for (int x = r.left; x < r.right; ++x) row[x] = pixel;
    }
}

}  // namespace

std::u32string FromAnsi(const char* text, int count) {
    std::u32string out;
    if (text == nullptr || count == 0) return out;
    // The first call measures the UTF-16 length, and the second converts into a buffer of that
    // size.
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
    if (wide <= 0) return out;
    std::u16string units(static_cast<std::size_t>(wide), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, count, units.data(), wide);
    // With count -1 the conversion includes the terminator, which is dropped here.
    if (count < 0 && !units.empty() && units.back() == u'\0') units.pop_back();
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate followed by a low one becomes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is kept as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

RealizedFont* FontOf(const DeviceContext& dc) { return Realize(dc.state.font->lf); }

int Width(RealizedFont& font, std::u32string_view text) {
    int w = 0;
    for (char32_t c : text) w += font.advance(c);
    return w;
}

void DrawRun(const Canvas& canvas, const RECT& clip, RealizedFont& font, int x, int y, std::u32string_view text,
             const RunStyle& style) {
    const FontMetrics& m = font.metrics();
    const std::uint32_t ink = PixelOf(style.colour);
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The whole run's width is measured first, using the caller's advances when given. The
        // background fill, the underline and the strikeout then cover the same span the pen will
        // cross.
        width += style.advances != nullptr ? style.advances[i] : font.advance(text[i]);
    }
    if (style.opaque) FillSpan(canvas, clip, {x, y, x + width, y + m.height}, PixelOf(style.background));

    const int baseline = y + m.ascent;
    int pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphImage& g = font.glyph(text[i]);
        const int gx = pen + g.left, gy = baseline - g.top;
        // The bitmap starts g.top above the baseline. Intersecting with the clip keeps py - gy and
        // px - gx inside the glyph's rows and width.
        const RECT box = Intersect({gx, gy, gx + g.width, gy + g.rows}, clip);
        for (int py = box.top; py < box.bottom; ++py) {
            std::uint32_t* row = canvas.row(py);
            const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(py - gy) * g.width;
            for (int px = box.left; px < box.right; ++px) {
                const unsigned a = cov[px - gx];
                // Zero coverage leaves the pixel alone, full coverage writes the ink directly, and
                // anything in between is passed to Blend with the existing pixel.
                if (a != 0) row[px] = a == 255 ? ink : Blend(ink, row[px], a);
            }
        }
        const int advance = style.advances != nullptr ? style.advances[i] : g.advance;
        if (style.underline_char == static_cast<int>(i)) {
            const int uy = baseline + m.underline_offset;
            FillSpan(canvas, clip, {pen, uy, pen + advance, uy + m.underline_thickness}, ink);
        }
        pen += advance;
    }
    if (style.underline) {
        const int uy = baseline + m.underline_offset;
        FillSpan(canvas, clip, {x, uy, x + width, uy + m.underline_thickness}, ink);
    }
    if (style.strikeout) {
        // The strikeout sits strikeout_offset above the baseline and reuses the underline
        // thickness.
        const int sy = baseline - m.strikeout_offset;
        FillSpan(canvas, clip, {x, sy, x + width, sy + m.underline_thickness}, ink);
    }
}

}  // namespace gdi
