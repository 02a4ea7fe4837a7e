// DrawTextA: formatted text in a rectangle. Line feeds (and carriage
// returns) split lines unless DT_SINGLELINE; DT_WORDBREAK wraps between
// words; '&' marks the next character to be underlined ("&&" is one '&')
// unless DT_NOPREFIX; tabs expand to every eighth average character width
// with DT_EXPANDTABS; DT_CALCRECT measures without drawing.
#include <algorithm>
#include <cstring>
#include <vector>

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

}  // namespace
}  // namespace gdi

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    if (dc == nullptr || lprc == nullptr || (lpchText == nullptr && cchText != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    gdi::RealizedFont* font = gdi::FontOf(*dc);
    if (font == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const int count = cchText < 0 ? static_cast<int>(std::strlen(lpchText)) : cchText;
    const std::u32string text = gdi::FromAnsi(lpchText, count);
    const gdi::Layout layout(*font, format);
    const bool single = (format & DT_SINGLELINE) != 0;

    // Paragraphs at line breaks, then wrapped lines.
    std::vector<gdi::Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && (single || (text[i] != U'\n' && text[i] != U'\r'))) continue;
        const std::u32string piece = text.substr(start, i - start);
        gdi::Line para = (format & DT_NOPREFIX) ? gdi::Line{piece, -1}
                                                : gdi::StripPrefixes(piece, (format & DT_HIDEPREFIX) != 0);
        if ((format & DT_WORDBREAK) && !single) {
            layout.Wrap(para, lprc->right - lprc->left, &lines);
        } else {
            lines.push_back(std::move(para));
        }
        if (!end && text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }

    const gdi::FontMetrics& m = font->metrics();
    const int line_height = m.height;
    const int total = line_height * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const gdi::Line& l : lines) widest = std::max(widest, layout.Width(l.text, 0, l.text.size()));
        lprc->right = lprc->left + widest;
        lprc->bottom = lprc->top + total;
        return total;
    }

    int y = lprc->top;
    if (single && (format & DT_VCENTER)) {
        y = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
    } else if (single && (format & DT_BOTTOM)) {
        y = lprc->bottom - line_height;
    }
    const gdi::Canvas c = dc->canvas();
    RECT clip = c.clip;
    if (!(format & DT_NOCLIP)) {
        clip = gdi::Intersect(clip, {lprc->left + c.dx, lprc->top + c.dy, lprc->right + c.dx, lprc->bottom + c.dy});
    }
    gdi::RunStyle style;
    style.colour = dc->state.text_color;
    style.opaque = dc->state.bk_mode == OPAQUE;
    style.background = dc->state.bk_color;
    style.underline = dc->state.font->lf.lfUnderline != 0;
    style.strikeout = dc->state.font->lf.lfStrikeOut != 0;

    int line_y = y;
    for (const gdi::Line& l : lines) {
        const int w = layout.Width(l.text, 0, l.text.size());
        int x = lprc->left;
        if (format & DT_CENTER) {
            x = lprc->left + (lprc->right - lprc->left - w) / 2;
        } else if (format & DT_RIGHT) {
            x = lprc->right - w;
        }
        // Runs between tabs, each at its tab stop.
        std::size_t begin = 0;
        while (begin <= l.text.size()) {
            std::size_t end = (format & DT_EXPANDTABS) ? l.text.find(U'\t', begin) : std::u32string::npos;
            if (end == std::u32string::npos) end = l.text.size();
            gdi::RunStyle run = style;
            run.underline_char = l.underline >= static_cast<int>(begin) && l.underline < static_cast<int>(end)
                                     ? l.underline - static_cast<int>(begin)
                                     : -1;
            const int offset = layout.Width(l.text, 0, begin);
            gdi::DrawRun(c, clip, *font, x + offset + c.dx, line_y + c.dy,
                         std::u32string_view(l.text).substr(begin, end - begin), run);
            begin = end + 1;
        }
        line_y += line_height;
    }
    return single && (format & (DT_VCENTER | DT_BOTTOM)) ? y - lprc->top + total : total;
}
