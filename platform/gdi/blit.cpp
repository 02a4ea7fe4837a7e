// Pixel transfer: BitBlt, StretchBlt (nearest neighbour), PatBlt,
// StretchDIBits, GetPixel/SetPixel, and user32's FillRect and FrameRect.
// Every raster operation code is evaluated from its truth table, with the
// common copies taken directly.
#include <algorithm>
#include <cstring>
#include <vector>

#include "blit.h"
#include "dc.h"
#include "dib.h"

namespace gdi {
namespace {

// Evaluates a raster operation from its truth table, on all 32 bits at once. Bit i of `code`
// selects the case where the pattern bit equals bit 2 of i, the source bit equals bit 1 and the
// destination bit equals bit 0; the result is the union of the selected cases. For SRCCOPY's code
// 0xCC, the set bits are 2, 3, 6 and 7, which are exactly the cases with the source bit set, so
// the result is `s`.
std::uint32_t Ternary(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1u)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

// The ternary code sits in bits 16-23 of the operation: 0x00CC0020 gives 0xCC.
std::uint8_t CodeOf(DWORD rop) { return static_cast<std::uint8_t>(rop >> 16); }
// The result depends on the source only if some case with the source bit clear (mask 0x33: indices
// 0, 1, 4, 5) differs from the same case with it set (index + 2). For 0xCC this gives 0x33, so a
// source is needed; for PATCOPY's 0xF0 it gives 0, so none is needed.
bool NeedsSource(std::uint8_t code) { return ((code >> 2) ^ code) & 0x33u; }
// The same test for the pattern bit, comparing index i with i + 4 under mask 0x0F: 0xF0 needs a
// pattern, 0xCC does not.
bool NeedsPattern(std::uint8_t code) { return ((code >> 4) ^ code) & 0x0Fu; }

// Where a pixel of the destination reads its source: maps destination
// offsets 0..n-1 to source offsets, nearest neighbour, mirrored on request.
std::vector<int> SampleMap(int dest_extent, int src_extent, bool mirror) {
    std::vector<int> map(static_cast<std::size_t>(dest_extent));
    for (int i = 0; i < dest_extent; ++i) {
        // Samples at the centre of each destination pixel, computed in 64 bits so the product
        // cannot overflow. Since 2i + 1 < 2 * dest_extent, j always stays below src_extent. For
        // dest 4 and src 2, the map is 0, 0, 1, 1.
        int j = static_cast<int>((static_cast<std::int64_t>(2 * i + 1) * src_extent) / (2 * std::int64_t{dest_extent}));
        map[static_cast<std::size_t>(i)] = mirror ? src_extent - 1 - j : j;
    }
    return map;
}

// A fill with the brush (a window's background, a button's face): four
// pixels a store (a plain loop stores one at a time, three times slower).
void FillRow(std::uint32_t* out, int count, std::uint32_t colour) {
    const std::uint32_t four[4] = {colour, colour, colour, colour};
    int i = 0;
    for (; i + 4 <= count; i += 4) std::memcpy(out + i, four, sizeof four);
    // The tail covers counts that are not a multiple of four; a count of zero or less writes
    // nothing.
    for (; i < count; ++i) out[i] = colour;
}

}  // namespace

bool Transfer(const Canvas& dst, RECT dest, const Raster* src, int src_x, int src_y, int src_w, int src_h, DWORD rop,
              const Brush* brush) {
    const std::uint8_t code = CodeOf(rop);
    const bool uses_src = NeedsSource(code);
    const bool uses_pat = NeedsPattern(code);
    // A source operation with no source fails, unlike the empty cases below, which succeed.
    if (uses_src && src == nullptr) return false;
    if (uses_pat && (brush == nullptr || brush->null)) return true;  // a hollow brush paints nothing
    // The pattern is read only when the operation uses one, since `brush` may be null otherwise.
    const std::uint32_t pat = uses_pat ? PixelOf(brush->color) : 0u;

    bool mirror_x = false, mirror_y = false;
    int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    // A negative extent moves the origin to the smaller edge and mirrors. For left 10 and right 4,
    // dw is -6, so the rectangle becomes left 4, width 6, mirrored.
    if (dw < 0) {
        dest.left += dw;
        dw = -dw;
        mirror_x = true;
    }
    if (dh < 0) {
        dest.top += dh;
        dh = -dh;
        mirror_y = true;
    }
    // A negative source extent flips the mirroring again, so negative extents on both sides cancel
    // out.
    if (src_w < 0) {
        src_x += src_w;
        src_w = -src_w;
        mirror_x = !mirror_x;
    }
    if (src_h < 0) {
        src_y += src_h;
        src_h = -src_h;
        mirror_y = !mirror_y;
    }
    // Nothing to draw still counts as success.
    if (dw == 0 || dh == 0 || (uses_src && (src_w == 0 || src_h == 0))) return true;

    const RECT full{dest.left, dest.top, dest.left + dw, dest.top + dh};
    // `full` keeps the unclipped rectangle so the sample maps stay indexed from its corner; only
    // `area` is walked.
    const RECT area = Intersect(full, dst.clip);
    if (Empty(area)) return true;

    // A copy that does not stretch or mirror along the rows moves each row's
    // run of pixels inside the source at once (the picture swaps of the
    // hover feedback are such copies); from a picture not decoded yet, it
    // decodes the run into the destination.
    const bool row_copy = rop == SRCCOPY && dw == src_w && !mirror_x;
    // Vertical stretching or mirroring is still allowed on this path, because each row takes its
    // source row from `map_y`.
    std::vector<int> map_x, map_y;
    std::vector<std::uint32_t> copy;  // the source, when it may overlap the destination
    Raster from{};
    if (uses_src) {
        map_x = SampleMap(dw, src_w, mirror_x);
        map_y = SampleMap(dh, src_h, mirror_y);
        from = *src;
        // Only the row-copy path can read a picture that is not decoded yet; every other path
        // decodes it first and then reads it as plain pixels.
        if (from.picture && !row_copy) {
            if (!from.picture->Decode()) {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return false;
            }
            from.top = from.picture->top;
            from.picture = nullptr;
        }
        // The source is the destination's own buffer, for example a blit within one bitmap. The
        // whole source is copied out so overlapping reads see the pixels as they were before the
        // operation. The copy is packed, so its stride is the width.
        if (from.top == dst.top) {
            copy.resize(static_cast<std::size_t>(from.width) * from.height);
            for (int y = 0; y < from.height; ++y) {
                std::memcpy(copy.data() + static_cast<std::size_t>(y) * from.width, from.row(y),
                            static_cast<std::size_t>(from.width) * 4);
            }
            from.top = copy.data();
            from.stride = from.width;
        }
    }

    // Destination column x reads source column x + shift: with src_x 5 and full.left 2, column 2
    // reads column 5.
    const int shift = src_x - full.left;  // source column of a destination column, for row_copy
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* out = dst.row(y);
        // PATCOPY fills the clipped run directly, with no source and no truth table.
        if (rop == PATCOPY) {
            FillRow(out + area.left, area.right - area.left, pat);
            continue;
        }
        const std::uint32_t* in = nullptr;
        int sy = 0;
        if (uses_src) {
            // Indexed from full.top, not area.top, so clipping never shifts which source row a
            // destination row samples.
            sy = src_y + map_y[static_cast<std::size_t>(y - full.top)];
            if (sy < 0 || sy >= from.height) continue;  // outside the source: left alone
            // For a picture that is not decoded yet, `in` stays null; only the DecodeRow path
            // reads such a row.
            if (!from.picture) in = from.row(sy);
        }
        if (row_copy) {
            // Keeps the run to columns whose source column lies in 0..from.width-1. With shift -3,
            // the run starts no earlier than column 3.
            const int left = std::max<int>(area.left, -shift);
            const int right = std::min<int>(area.right, from.width - shift);
            if (left >= right) continue;
            if (from.picture) {
                from.picture->undecoded->DecodeRow(sy, left + shift, right + shift, out + left);
            } else if (dst.surface) {
                // Surface pixels get their top byte cleared; a bitmap destination receives all 32
                // bits unchanged through memcpy.
                for (int x = left; x < right; ++x) out[x] = in[x + shift] & 0xFFFFFFu;
            } else {
                std::memcpy(out + left, in + left + shift, static_cast<std::size_t>(right - left) * sizeof *out);
            }
            continue;
        }
        for (int x = area.left; x < area.right; ++x) {
            std::uint32_t s = 0;
            if (uses_src) {
                const int sx = src_x + map_x[static_cast<std::size_t>(x - full.left)];
                // Out-of-range source columns skip the pixel, leaving the destination as it was.
                if (sx < 0 || sx >= from.width) continue;
                s = in[sx];
            }
            if (rop == SRCCOPY) {
                out[x] = dst.surface ? s & 0xFFFFFFu : s;
            } else {
                // Other operations combine with the current destination pixel; the result is cut
                // to 24 bits on both kinds of destination.
                out[x] = Ternary(code, pat, s, out[x]) & 0xFFFFFFu;
            }
        }
    }
    return true;
}

Brush* BrushFromArgument(HBRUSH hbr) {
    // As in window classes, a system colour index + 1 stands for its brush.
    const auto value = reinterpret_cast<std::uintptr_t>(hbr);
    // A value of 6, for example, takes the brush of system colour 5. Any other value is looked up
    // as a handle, which gives null for an unknown one.
    if (value >= 1 && value <= COLOR_INFOBK + 1) { return LookupBrush(GetSysColorBrush(static_cast<int>(value - 1))); }
    return LookupBrush(hbr);
}

}  // namespace gdi

namespace {

// The picture is passed through, so a source that is not decoded yet stays that way for Transfer.
gdi::Raster SourceOf(const gdi::Canvas& c) { return {c.top, c.stride, c.width, c.height, c.picture}; }

}  // namespace

extern "C" {

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    // Equal extents mean no stretching, so SRCCOPY can take the row-copy path.
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
    gdi::DeviceContext* dst = gdi::LookupDC(hdcDest);
    gdi::DeviceContext* src = gdi::LookupDC(hdcSrc);
    // A null source DC is allowed for operations that need no source; a non-null handle that is
    // not a DC is an error.
    if (dst == nullptr || (hdcSrc != nullptr && src == nullptr)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const gdi::Canvas c = dst->canvas();
    const RECT dest{xDest + c.dx, yDest + c.dy, xDest + c.dx + wDest, yDest + c.dy + hDest};
    // With no source, Transfer fails if `rop` needs one.
    if (src == nullptr) return gdi::Transfer(c, dest, nullptr, 0, 0, 0, 0, rop, dst->state.brush) ? TRUE : FALSE;
    // source() instead of canvas(), so the source picture is not decoded just to be copied; a row
    // copy can decode straight into the destination.
    const gdi::Canvas s = src->source();
    const gdi::Raster from = SourceOf(s);
    // Source coordinates are shifted by the source DC's own origin, not the destination's.
    return gdi::Transfer(c, dest, &from, xSrc + s.dx, ySrc + s.dy, wSrc, hSrc, rop, dst->state.brush) ? TRUE : FALSE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    if (dc == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const gdi::Canvas c = dc->canvas();
    return gdi::Transfer(c, {x + c.dx, y + c.dy, x + c.dx + w, y + c.dy + h}, nullptr, 0, 0, 0, 0, rop, dc->state.brush)
               ? TRUE
               : FALSE;
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                         int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    if (dc == nullptr || lpbmi == nullptr || lpBits == nullptr || iUsage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The caller vouches for the sizes of the header and the bits, as with Win32.
    auto image = gdi::DecodeDib(reinterpret_cast<const std::uint8_t*>(lpbmi), SIZE_MAX,
                                static_cast<const std::uint8_t*>(lpBits), SIZE_MAX);
    if (!image) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A bottom-up DIB counts source rows from its bottom edge.
    if (lpbmi->bmiHeader.biHeight > 0) ySrc = image->height - ySrc - SrcHeight;
    const gdi::Canvas c = dc->canvas();
    // The decoded pixels are packed, so the stride equals the width; there is no picture.
    const gdi::Raster from{image->pixels.data(), image->width, image->width, image->height};
    const RECT dest{xDest + c.dx, yDest + c.dy, xDest + c.dx + DestWidth, yDest + c.dy + DestHeight};
    // The source offsets are DIB pixels, so they are not shifted by the DC's origin.
    if (!gdi::Transfer(c, dest, &from, xSrc, ySrc, SrcWidth, SrcHeight, rop, dc->state.brush)) return 0;
    // Reports the number of source rows as a positive count.
    return SrcHeight < 0 ? -SrcHeight : SrcHeight;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    if (dc == nullptr) return CLR_INVALID;
    const gdi::Canvas c = dc->canvas();
    const int px = x + c.dx, py = y + c.dy;
    // Points outside the clip, including everything when the canvas has no area, give CLR_INVALID.
    if (!gdi::Contains(c.clip, px, py)) return CLR_INVALID;
    return gdi::ColorOf(c.row(py)[px] & 0xFFFFFFu);
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    gdi::DeviceContext* dc = gdi::LookupDC(hdc);
    if (dc == nullptr) return CLR_INVALID;
    const gdi::Canvas c = dc->canvas();
    const int px = x + c.dx, py = y + c.dy;
    if (!gdi::Contains(c.clip, px, py)) return CLR_INVALID;
    c.row(py)[px] = gdi::PixelOf(color);
    // Returns the requested colour with its top byte cleared, not a value read back from the
    // pixel.
    return color & 0xFFFFFFu;
}

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    gdi::DeviceContext* dc = gdi::LookupDC(hDC);
    gdi::Brush* brush = gdi::BrushFromArgument(hbr);
    if (dc == nullptr || lprc == nullptr || brush == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An empty rectangle succeeds without drawing.
    if (gdi::Empty(*lprc)) return 1;
    const gdi::Canvas c = dc->canvas();
    const RECT dest{lprc->left + c.dx, lprc->top + c.dy, lprc->right + c.dx, lprc->bottom + c.dy};
    // Transfer's result is ignored; a hollow brush makes it paint nothing and still succeed.
    gdi::Transfer(c, dest, nullptr, 0, 0, 0, 0, PATCOPY, brush);
    return 1;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    gdi::DeviceContext* dc = gdi::LookupDC(hDC);
    gdi::Brush* brush = gdi::BrushFromArgument(hbr);
    if (dc == nullptr || lprc == nullptr || brush == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const RECT& r = *lprc;
    if (gdi::Empty(r)) return 1;
    const gdi::Canvas c = dc->canvas();
    // Four one-pixel strips: top, bottom, left, right. Corners are painted twice, which PATCOPY
    // makes harmless; a one-pixel-wide rectangle simply has overlapping strips.
    const RECT edges[4] = {
        {r.left, r.top, r.right, r.top + 1},
        {r.left, r.bottom - 1, r.right, r.bottom},
        {r.left, r.top, r.left + 1, r.bottom},
        {r.right - 1, r.top, r.right, r.bottom},
    };
    for (const RECT& e : edges) {
        gdi::Transfer(c, {e.left + c.dx, e.top + c.dy, e.right + c.dx, e.bottom + c.dy}, nullptr, 0, 0, 0, 0, PATCOPY,
                      brush);
    }
    return 1;
}

}  // extern "C"
