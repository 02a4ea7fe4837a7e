// Device contexts: memory DCs drawing into their selected bitmap and
// surface DCs drawing into a window's framebuffer, with the attributes GDI
// keeps per DC and the SaveDC stack. Internal to the gdi library.
#ifndef GDI_DC_H
#define GDI_DC_H

#include <cstdint>
#include <vector>

#include "backend.h"
#include "gdi_objects.h"
#include "rect_arithmetic.h"

namespace gdi {

// Where a DC's output lands, in device pixels: `clip` lies within
// 0..width x 0..height, and logical (x, y) is device (x + dx, y + dy).
struct Canvas {
    std::uint32_t* top = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    RECT clip{};
    int dx = 0;
    int dy = 0;
    // From DeviceContext::source() only: the selected picture, not decoded
    // yet (`top` is null).
    Bitmap* picture = nullptr;
    // A window's frame memory, whose pixels keep a high byte of 0.
    bool surface = false;
    std::uint32_t* row(int y) const { return top + static_cast<std::ptrdiff_t>(y) * stride; }
};

struct DcState {
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    UINT text_align = TA_LEFT | TA_TOP;
    int stretch_mode = BLACKONWHITE;
    Brush* brush = nullptr;
    FontObject* font = nullptr;
    Bitmap* bitmap = nullptr;  // memory DCs only
    POINT viewport{0, 0};
    bool has_clip = false;
    RECT clip{};  // device pixels, when has_clip
};

class DeviceContext : public Object {
public:
    // A memory DC with the default 1x1 bitmap selected.
    DeviceContext();
    // A surface DC into `target`.
    DeviceContext(const display::FrameMemory* target, POINT origin, RECT clip);
    ~DeviceContext() override;

    bool memory() const { return target_ == nullptr; }
    void SetSurfaceArea(POINT origin, RECT clip);

    // The current output area; a picture selected that is not decoded yet
    // is decoded first.
    Canvas canvas() const;
    // The same as a source to read from, where such a picture stays
    // undecoded (Canvas::picture) for the transfer to decode what it reads.
    Canvas source() const;

    // Swaps the selected object of `o`'s kind for `o`; returns the previous.
    // Bitmaps go only into memory DCs and into one DC at a time.
    Object* Select(Object* o);

    int Save();
    bool Restore(int level);

    DcState state;

private:
    void Hold(const DcState& s);
    void Drop(const DcState& s);

    const display::FrameMemory* target_ = nullptr;
    POINT origin_{0, 0};
    RECT surface_clip_{};
    std::vector<DcState> saved_;
};

// The stock objects a fresh DC selects.
Brush* DefaultBrush();
FontObject* DefaultFont();
Bitmap* DefaultBitmap();

// The screen DPI the program sees: the backend's when one is installed.
int ScreenDpi();

}  // namespace gdi

#endif
