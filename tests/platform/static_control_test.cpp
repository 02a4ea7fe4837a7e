// The static control: SS_BITMAP sizing to the bitmap its text names, the
// STM_SETIMAGE / STM_GETIMAGE ownership rules counted in live GDI objects,
// and transparency to the mouse without SS_NOTIFY.
#include <gtest/gtest.h>

#include "headless_fixture.h"
#include "resource.h"
#include "windows.h"

namespace {

// Fixture whose constructor gives each test a visible "#32770" popup at (10, 10), 600 by 450, to
// act as the parent of the static controls under test.
class StaticControlTest : public HeadlessTest {
protected:
    StaticControlTest() {
        parent_ = CreateWindowExA(0, "#32770", "Parent", WS_POPUP | WS_VISIBLE, 10, 10, 600, 450, nullptr, nullptr,
                                  nullptr, nullptr);
    }

    // Creates a visible SS_BITMAP child at (7, 9) asking for only 10 by 10, so any other size seen
    // afterwards came from the bitmap. The executable's module handle is passed so the control can
    // load the bitmap that `text` names from the test's own resources.
    HWND Picture(LPCSTR text, DWORD extra_style = 0) {
        return CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE | SS_BITMAP | extra_style, 7, 9, 10, 10,
                               parent_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_PICTURE)),
                               GetModuleHandleA(nullptr), nullptr);
    }

    // GetWindowRect gives screen coordinates; MapWindowPoints with a null source treats the RECT
    // as two POINTs and converts both corners into the parent's client coordinates.
    RECT InParent(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // The count of live GDI objects in this process, so one bitmap created or deleted shows as a
    // change of exactly one.
    static DWORD GdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

    HWND parent_ = nullptr;
};

// The control must keep its top-left corner at (7, 9) in every case. Only the size varies: the
// bitmap's 480 by 360 when it grows to fit, or the requested 10 by 10 when SS_CENTERIMAGE is set
// or the named bitmap does not exist.
TEST_F(StaticControlTest, ABitmapStaticTakesItsBitmapsSizeAndKeepsItsCorner) {
    struct Case {
        const char* what;
        const char* text;
        DWORD style;
        SIZE size;
    } const cases[] = {
        {"the template's ordinal form", "\xff\xff\x81\x00", 0, {480, 360}},
        {"a \"#\" number", "#129", 0, {480, 360}},
        {"SS_CENTERIMAGE keeps the size given", "#129", SS_CENTERIMAGE, {10, 10}},
        {"a bitmap that does not exist", "#999", 0, {10, 10}},
    };
    ASSERT_TRUE(parent_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND picture = Picture(c.text, c.style);
        ASSERT_TRUE(picture);
        const RECT r = InParent(picture);
        EXPECT_EQ(r.left, 7);
        EXPECT_EQ(r.top, 9);
        EXPECT_EQ(r.right - r.left, c.size.cx);
        EXPECT_EQ(r.bottom - r.top, c.size.cy);
        DestroyWindow(picture);
    }
}

TEST_F(StaticControlTest, SetImageHandsTheOldBitmapBackAndNeverDeletesTheCallersOwn) {
    ASSERT_TRUE(parent_);
    // Baseline taken before the control exists; the bitmap the control loads from its text should
    // add exactly one object.
    const DWORD before = GdiObjects();
    HWND picture = Picture("#129");
    ASSERT_TRUE(picture);
    const auto own = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_TRUE(own);
    EXPECT_EQ(GdiObjects(), before + 1);

    HBITMAP lit = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_MENU_INSTALL));
    ASSERT_TRUE(lit);
    // Setting the caller's `lit` returns the control's own bitmap. From then on the test holds two
    // live bitmaps and must delete the returned one itself, which the count checks next.
    const auto old =
        reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(lit)));
    EXPECT_EQ(old, own);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)), lit);
    EXPECT_EQ(GdiObjects(), before + 2) << "the replaced bitmap lives until its new holder deletes it";
    EXPECT_TRUE(DeleteObject(old));
    EXPECT_EQ(GdiObjects(), before + 1);

    // Destroying the control must not delete `lit`, which was handed in by the caller, so the
    // count only drops when the test deletes it.
    DestroyWindow(picture);
    EXPECT_EQ(GdiObjects(), before + 1) << "a bitmap handed in stays the caller's";
    EXPECT_TRUE(DeleteObject(lit));
    EXPECT_EQ(GdiObjects(), before);

    // A control that still shows its own bitmap deletes it with itself.
    picture = Picture("#129");
    EXPECT_EQ(GdiObjects(), before + 1);
    DestroyWindow(picture);
    EXPECT_EQ(GdiObjects(), before);
}

TEST_F(StaticControlTest, SetImageShowsTheNewPictureAtOnce) {
    ASSERT_TRUE(parent_);
    HWND picture = Picture("#129");
    // Pump paints the control into the parent's frame, so the "plain" pixel read below is the
    // first picture's.
    Pump();
    const display::SurfaceId surface = SurfaceOf(parent_);
    // A pixel of the Install label, which the lit picture draws pale blue.
    const POINT probe{382, 137};
    // The expected colour is read from the lit bitmap itself through a memory DC. The old
    // selection is restored before DeleteDC so that `lit` is not left selected in a DC that is
    // gone.
    HBITMAP lit = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_MENU_INSTALL));
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, lit);
    const std::uint32_t lit_pixel = PixelOf(GetPixel(mem, probe.x, probe.y));
    SelectObject(mem, old);
    DeleteDC(mem);

    // Frame coordinates are the probe offset by the control's position (7, 9) in the parent.
    const std::uint32_t plain = FramePixel(surface, 7 + probe.x, 9 + probe.y);
    SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(lit));
    // Shown in the frame without a message being handled.
    EXPECT_EQ(FramePixel(surface, 7 + probe.x, 9 + probe.y), lit_pixel);
    // Guards the check above: if both pictures had the same colour at the probe, the equality
    // would pass without any repaint.
    EXPECT_NE(lit_pixel, plain);
    // Setting a null image hands back `lit`, which this test owns, so it is deleted here.
    DeleteObject(reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, 0)));
}

TEST_F(StaticControlTest, OnlySsNotifyTakesTheMouse) {
    struct Case {
        DWORD style;
        LRESULT hit;
    } const cases[] = {
        {SS_LEFT, HTTRANSPARENT},
        {SS_BITMAP, HTTRANSPARENT},
        {SS_LEFT | SS_NOTIFY, HTCLIENT},
    };
    ASSERT_TRUE(parent_);
    // Each style is hit-tested 5 pixels inside its top-left corner. HTTRANSPARENT must make
    // WindowFromPoint fall through to the parent, while SS_NOTIFY keeps the point on the static.
    // WM_GETDLGCODE is DLGC_STATIC in all three cases.
    for (const Case& c : cases) {
        HWND s = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 50, 20, parent_, nullptr,
                                 nullptr, nullptr);
        RECT r;
        GetWindowRect(s, &r);
        // These cases have no SCOPED_TRACE, so the style is streamed to identify a failing case.
        EXPECT_EQ(SendMessageA(s, WM_NCHITTEST, 0, MAKELPARAM(r.left + 5, r.top + 5)), c.hit) << c.style;
        EXPECT_EQ(SendMessageA(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
        const POINT inside{r.left + 5, r.top + 5};
        EXPECT_EQ(WindowFromPoint(inside), c.hit == HTCLIENT ? s : parent_) << c.style;
        DestroyWindow(s);
    }
}

}  // namespace
