// DrawTextA: formatted text in a rectangle. Line feeds (and carriage
// returns) split lines unless DT_SINGLELINE; DT_WORDBREAK wraps between
// words; '&' marks the next character to be underlined ("&&" is one '&')
// unless DT_NOPREFIX; tabs expand to every eighth average character width
// with DT_EXPANDTABS; DT_CALCRECT measures without drawing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "api_guard.h"
#include "text_run.h"

namespace gdi {
namespace {

struct Line {
    std::u32string text;
    int underline = -1;  // index in `text` of the prefixed character
};

// Removes the '&' prefixes from `text`, noting the last underlined character.
Line StripPrefixes(const std::u32string& text, bool hide) {
    Line line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != U'&' && !hide) line.underline = static_cast<int>(line.text.size());
        } else if (text[i] == U'&') {
            continue;  // a lone '&' at the end shows nothing
        }
        line.text.push_back(text[i]);
    }
    return line;
}

class Layout {
public:
    Layout(RealizedFont& font, UINT format) : font_(font), format_(format) {}

    // Width of text from `begin` to `end`, tabs expanded when asked.
    int Width(const std::u32string& text, std::size_t begin, std::size_t end) const {
        int w = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (text[i] == U'\t' && (format_ & DT_EXPANDTABS)) {
                w = (w / TabStop() + 1) * TabStop();
            } else {
                w += font_.advance(text[i]);
            }
        }
        return w;
    }

    int TabStop() const { return std::max(1, 8 * font_.metrics().ave_char_width); }

    // Greedy wrapping between words: a line breaks at the last space that
    // keeps it within `width`; a word wider than that stays whole.
    void Wrap(const Line& in, int width, std::vector<Line>* out) const {
        const std::u32string& t = in.text;
        std::size_t start = 0;
        while (true) {
            if (Width(t, start, t.size()) <= width) break;
            std::size_t brk = std::u32string::npos;
            for (std::size_t i = start + 1; i < t.size(); ++i) {
                if (t[i] == U' ' && Width(t, start, i) <= width) brk = i;
                if (t[i] == U' ' && Width(t, start, i) > width) break;
            }
            if (brk == std::u32string::npos) {
                // No space fits: break after the first word that overflows.
                brk = t.find(U' ', start + 1);
                if (brk == std::u32string::npos) break;
            }
            Push(in, start, brk, out);
            start = brk;
            while (start < t.size() && t[start] == U' ') ++start;
            if (start == t.size()) return;
        }
        Push(in, start, t.size(), out);
    }

private:
    static void Push(const Line& in, std::size_t begin, std::size_t end, std::vector<Line>* out) {
        Line l;
        l.text = in.text.substr(begin, end - begin);
        if (in.underline >= static_cast<int>(begin) && in.underline < static_cast<int>(end)) {
            l.underline = in.underline - static_cast<int>(begin);
        }
        out->push_back(std::move(l));
    }

    RealizedFont& font_;
    UINT format_;
};

// Step one: the lines `text` shows. Paragraphs end at line breaks (none
// with DT_SINGLELINE), each loses its '&' prefixes unless DT_NOPREFIX, and
// with DT_WORDBREAK is wrapped to `width`.
std::vector<Line> SplitLines(const std::u32string& text, UINT format, const Layout& layout, int width) {
    const bool single = (format & DT_SINGLELINE) != 0;
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && (single || (text[i] != U'\n' && text[i] != U'\r'))) continue;
        const std::u32string piece = text.substr(start, i - start);
        Line para = (format & DT_NOPREFIX) ? Line{piece, -1} : StripPrefixes(piece, (format & DT_HIDEPREFIX) != 0);
        if ((format & DT_WORDBREAK) && !single) {
            layout.Wrap(para, width, &lines);
        } else {
            lines.push_back(std::move(para));
        }
        if (!end && text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }
    return lines;
}

// Step two, for DT_CALCRECT: the right and bottom of `rc` made to hold the
// lines (the widest and all their heights); the height of the text.
int Measure(const std::vector<Line>& lines, const Layout& layout, int line_height, RECT* rc) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, layout.Width(l.text, 0, l.text.size()));
    const int total = line_height * static_cast<int>(lines.size());
    rc->right = rc->left + widest;
    rc->bottom = rc->top + total;
    return total;
}

// Step three: the lines drawn in `rc` with the DC's colours, aligned as
// `format` says and clipped to `rc` unless DT_NOCLIP; tabs with
// DT_EXPANDTABS start each run at its tab stop. DrawTextA's result: the
// height of the text, from the top of `rc` where a single line is centred
// or at the bottom.
int DrawLines(const DeviceContext& dc, RealizedFont& font, const Layout& layout, const std::vector<Line>& lines,
              const RECT& rc, UINT format) {
    const bool single = (format & DT_SINGLELINE) != 0;
    const int line_height = font.metrics().height;
    const int total = line_height * static_cast<int>(lines.size());
    int y = rc.top;
    if (single && (format & DT_VCENTER)) {
        y = rc.top + (rc.bottom - rc.top - line_height) / 2;
    } else if (single && (format & DT_BOTTOM)) {
        y = rc.bottom - line_height;
    }
    const Canvas c = dc.canvas();
    RECT clip = c.clip;
    if (!(format & DT_NOCLIP)) {
        clip = Intersect(clip, {rc.left + c.dx, rc.top + c.dy, rc.right + c.dx, rc.bottom + c.dy});
    }
    RunStyle style;
    style.colour = dc.state.text_color;
    style.opaque = dc.state.bk_mode == OPAQUE;
    style.background = dc.state.bk_color;
    style.underline = dc.state.font->lf.lfUnderline != 0;
    style.strikeout = dc.state.font->lf.lfStrikeOut != 0;

    int line_y = y;
    for (const Line& l : lines) {
        const int w = layout.Width(l.text, 0, l.text.size());
        int x = rc.left;
        if (format & DT_CENTER) {
            x = rc.left + (rc.right - rc.left - w) / 2;
        } else if (format & DT_RIGHT) {
            x = rc.right - w;
        }
        // Runs between tabs, each at its tab stop.
        std::size_t begin = 0;
        while (begin <= l.text.size()) {
            std::size_t end = (format & DT_EXPANDTABS) ? l.text.find(U'\t', begin) : std::u32string::npos;
            if (end == std::u32string::npos) end = l.text.size();
            RunStyle run = style;
            run.underline_char = l.underline >= static_cast<int>(begin) && l.underline < static_cast<int>(end)
                                     ? l.underline - static_cast<int>(begin)
                                     : -1;
            const int offset = layout.Width(l.text, 0, begin);
            DrawRun(c, clip, font, x + offset + c.dx, line_y + c.dy,
                    std::u32string_view(l.text).substr(begin, end - begin), run);
            begin = end + 1;
        }
        line_y += line_height;
    }
    return single && (format & (DT_VCENTER | DT_BOTTOM)) ? y - rc.top + total : total;
}

}  // namespace
}  // namespace gdi

// Splits the text into lines, then measures them (DT_CALCRECT) or draws them.
extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) try {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    if (dc == nullptr || lprc == nullptr || (lpchText == nullptr && cchText != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    gdi::RealizedFont* font = gdi::FontOf(*dc);
    const int count = cchText < 0 ? static_cast<int>(std::strlen(lpchText)) : cchText;
    const gdi::Layout layout(*font, format);
    const std::vector<gdi::Line> lines =
        gdi::SplitLines(gdi::FromAnsi(lpchText, count), format, layout, lprc->right - lprc->left);
    if (format & DT_CALCRECT) return gdi::Measure(lines, layout, font->metrics().height, lprc);
    return gdi::DrawLines(*dc, *font, layout, lines, *lprc, format);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<int>(0); }
