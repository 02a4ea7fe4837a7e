// Icons and cursors: the launcher's icon and hand cursor from the embedded
// resources as shared handles, the system arrow, hand and warning icon,
// DrawIcon's placement and mask, and icons made with CreateIconIndirect.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "embedded_resources.h"
#include "gdi_surface.h"
#include "module_table.h"
#include "resource.h"
#include "windows.h"

namespace {

// Fill for frame pixels the icon must leave alone. Its top byte is zero, matching what a drawn
// pixel is expected to carry.
constexpr std::uint32_t kBackground = 0x00336699;

// GetModuleHandleA with null gives the executable's own module, whose resources these tests load.
HINSTANCE Exe() { return GetModuleHandleA(nullptr); }

// Alpha of a cursor image pixel, held in its top byte.
std::uint32_t Alpha(const display::CursorImage& c, int x, int y) { return c.image.at(x, y) >> 24; }

TEST(ResourceIcons, TheLauncherIconIsSharedAndSurvivesDestroyIcon) {
    HICON icon = LoadIconA(Exe(), MAKEINTRESOURCEA(IDI_LAUNCHER));
    ASSERT_NE(icon, nullptr);
    // Loading the same resource again returns the same handle rather than a new icon.
    EXPECT_EQ(LoadIconA(Exe(), MAKEINTRESOURCEA(IDI_LAUNCHER)), icon);
    const std::size_t icons = gdi::LiveIconCount();
    // DestroyIcon reports success on the shared icon but frees nothing. The live count stays put
    // and the handle keeps working.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(gdi::LiveIconCount(), icons);
    display::CursorImage image;
    ASSERT_TRUE(gdi::GetIconImage(icon, &image));  // still valid
    EXPECT_EQ(image.image.width, 32);
    EXPECT_EQ(image.image.height, 32);
    EXPECT_EQ(LoadIconA(Exe(), MAKEINTRESOURCEA(IDI_LAUNCHER)), icon);
}

TEST(ResourceIcons, TheHandCursorHasItsHotspotAtTheFingertip) {
    HCURSOR hand = LoadCursorA(Exe(), MAKEINTRESOURCEA(IDC_POINTER_HAND));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(LoadCursorA(Exe(), MAKEINTRESOURCEA(IDC_POINTER_HAND)), hand);
    display::CursorImage image;
    ASSERT_TRUE(gdi::GetIconImage(hand, &image));
    EXPECT_EQ(image.image.width, 32);
    EXPECT_EQ(image.image.height, 32);
    // The hotspot is (12, 1), and (12, 2) just below it must be opaque.
    EXPECT_EQ(image.hot_x, 12);
    EXPECT_EQ(image.hot_y, 1);
    EXPECT_EQ(Alpha(image, 0, 31), 0u);    // around the hand: transparent
    EXPECT_EQ(Alpha(image, 12, 2), 255u);  // the finger below its tip: opaque
    display::SystemCursor kind;
    // A cursor loaded from a module's resources has no system cursor kind.
    EXPECT_FALSE(gdi::GetSystemCursorKind(hand, &kind));
    ICONINFO info{};
    // GetIconInfo hands out bitmaps that the caller deletes, which the two DeleteObject calls
    // below do. fIcon is false because this is a cursor.
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 12u);
    EXPECT_EQ(info.yHotspot, 1u);
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    EXPECT_TRUE(DestroyCursor(hand));
}

TEST(ResourceIcons, AMissingOrWrongTypeFails) {
    // Icons and cursors are separate resource types, so asking for one under the other's ID fails,
    // as does an ID with no resource.
    EXPECT_EQ(LoadIconA(Exe(), MAKEINTRESOURCEA(IDC_POINTER_HAND)), nullptr);  // a cursor, not an icon
    EXPECT_EQ(LoadCursorA(Exe(), MAKEINTRESOURCEA(IDI_LAUNCHER)), nullptr);
    EXPECT_EQ(LoadIconA(Exe(), MAKEINTRESOURCEA(4242)), nullptr);
}

TEST(ResourceIcons, AModulesIconsAndCursorsGoWithIt) {
    const std::span<const std::byte> embedded = test_support::EmbeddedResources();
    const std::vector<std::byte> res(embedded.begin(), embedded.end());
    const std::vector<std::byte> no_res;
    std::optional<kernel::ResourceModule> slot;
    // A module built from the embedded resource bytes; through its handle it yields the icon and
    // cursor that the executable has.
    slot.emplace(res);
    const HMODULE module = slot->handle();
    HICON icon = LoadIconA(module, MAKEINTRESOURCEA(IDI_LAUNCHER));
    HCURSOR hand = LoadCursorA(module, MAKEINTRESOURCEA(IDC_POINTER_HAND));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(hand, nullptr);
    display::CursorImage image;
    ASSERT_TRUE(gdi::GetIconImage(icon, &image));

    // Destroying the module makes its icons and cursors unusable and stops further loads through
    // its handle.
    slot.reset();
    EXPECT_FALSE(gdi::GetIconImage(icon, &image));
    EXPECT_FALSE(gdi::GetIconImage(hand, &image));
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(IDI_LAUNCHER)), nullptr);

    // A new module at the same address has only its own resources.
    slot.emplace(no_res);
    // The handle must be reused for the checks below to show that the old module's icons are not
    // handed out again under it.
    ASSERT_EQ(slot->handle(), module);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(IDI_LAUNCHER)), nullptr);
    EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(IDC_POINTER_HAND)), nullptr);
    // The executable's own stay.
    EXPECT_NE(LoadIconA(Exe(), MAKEINTRESOURCEA(IDI_LAUNCHER)), nullptr);
}

TEST(SystemIcons, ArrowIsTheDesktopsAndHandAndWarningAreDrawn) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    display::SystemCursor kind{};
    // The arrow is identified only by its kind and has no image of its own.
    ASSERT_TRUE(gdi::GetSystemCursorKind(arrow, &kind));
    EXPECT_EQ(kind, display::SystemCursor::Arrow);
    display::CursorImage image;
    EXPECT_FALSE(gdi::GetIconImage(arrow, &image));

    HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(gdi::GetIconImage(hand, &image));
    EXPECT_EQ(Alpha(image, image.hot_x, image.hot_y), 255u);

    HICON warning = LoadIconA(nullptr, IDI_WARNING);
    ASSERT_NE(warning, nullptr);
    // IDI_EXCLAMATION and IDI_WARNING name the same icon and get the same handle.
    EXPECT_EQ(LoadIconA(nullptr, IDI_EXCLAMATION), warning);
    ASSERT_TRUE(gdi::GetIconImage(warning, &image));
    EXPECT_EQ(image.image.width, 32);
    EXPECT_EQ(Alpha(image, 0, 0), 0u);
    // Image pixels are 0xAARRGGBB with full alpha in the top byte, unlike frame pixels.
    EXPECT_EQ(image.image.at(10, 16), 0xFFFFFF00u);  // yellow face beside the mark
    EXPECT_EQ(image.image.at(16, 15), 0xFF000000u);  // the black bar of the "!"
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_TRUE(DestroyIcon(warning));
    // A system icon survives DestroyIcon, and loading it again returns the same handle.
    EXPECT_EQ(LoadIconA(nullptr, IDI_WARNING), warning);
}

TEST(DrawIcon, PutsTheOpaquePixelsAtTheGivenPlaceAndLeavesTheRest) {
    HICON icon = LoadIconA(Exe(), MAKEINTRESOURCEA(IDI_LAUNCHER));
    display::CursorImage image;
    ASSERT_TRUE(gdi::GetIconImage(icon, &image));
    display::Image frame = display::Image::Filled(50, 45, kBackground);
    const display::FrameMemory memory = frame.memory();
    // Origin (3, 2) plus the DrawIcon position (10, 5) puts the icon's top-left at frame (13, 7),
    // which is where ix and iy count from.
    HDC dc = gdi::CreateSurfaceDC(&memory, {3, 2}, {0, 0, 50, 45});
    ASSERT_TRUE(DrawIcon(dc, 10, 5, icon));
    int transparent = 0, opaque = 0;
    for (int y = 0; y < 45; ++y) {
        for (int x = 0; x < 50; ++x) {
            const int ix = x - 13, iy = y - 7;
            std::uint32_t want = kBackground;
            if (ix >= 0 && ix < 32 && iy >= 0 && iy < 32) {
                const std::uint32_t p = image.image.at(ix, iy);
                // Opaque pixels arrive without their alpha byte, and transparent ones leave the
                // background.
                ASSERT_TRUE((p >> 24) == 0 || (p >> 24) == 255);  // a colour-and-mask icon
                if (p >> 24) want = p & 0xFFFFFFu;
                ++((p >> 24) ? opaque : transparent);
            }
            ASSERT_EQ(frame.at(x, y), want) << x << "," << y;
        }
    }
    EXPECT_GT(transparent, 0);  // the mask leaves the corners alone
    EXPECT_GT(opaque, 0);
    DeleteDC(dc);
}

TEST(DrawIconEx, ScalesToTheAskedSizeAndBlendsAlpha) {
    // A 2x1 icon: opaque red, half-transparent white.
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    // A top-down 2 by 1 DIB section whose bits are written directly, with alpha in the top byte.
    HBITMAP colour = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    static_cast<std::uint32_t*>(bits)[0] = 0xFFFF0000u;
    static_cast<std::uint32_t*>(bits)[1] = 0x80FFFFFFu;
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
    // Fields in order: fIcon, hotspot x and y, the mask bitmap and the colour bitmap.
    ICONINFO info{TRUE, 0, 0, mask, colour};
    const std::size_t icons = gdi::LiveIconCount();
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gdi::LiveIconCount(), icons + 1);
    DeleteObject(colour);  // the icon keeps its own copy
    DeleteObject(mask);

    display::Image frame = display::Image::Filled(4, 2, 0u);
    const display::FrameMemory memory = frame.memory();
    HDC dc = gdi::CreateSurfaceDC(&memory, {0, 0}, {0, 0, 4, 2});
    // Drawn at 4 by 2, each source pixel covers a 2 by 2 block: red on the left, blended white on
    // the right.
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 4, 2, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(frame.at(0, 0), 0xFF0000u);
    EXPECT_EQ(frame.at(1, 1), 0xFF0000u);
    EXPECT_EQ(frame.at(2, 0), 0x808080u);  // white at half strength over black
    EXPECT_EQ(frame.at(3, 1), 0x808080u);
    DeleteDC(dc);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(gdi::LiveIconCount(), icons);
    // The first DestroyIcon removed this icon, so a second call on the handle fails.
    EXPECT_FALSE(DestroyIcon(icon));
}

}  // namespace
