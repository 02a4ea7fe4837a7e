// The launcher's dialog from its real embedded template on the headless
// desktop: the plain picture fills its frame, and every message the
// launcher relies on arrives: WM_SETCURSOR then WM_MOUSEMOVE at the dialog
// in client coordinates (also over the picture and over a placeholder),
// WM_LBUTTONDOWN, WM_KEYDOWN in the loop before the dialog manager, and
// Escape and the close request ending it with IDCANCEL.
#include <gtest/gtest.h>

#include <vector>

#include "headless_fixture.h"
#include "resource.h"
#include "windows.h"

namespace {

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct LauncherRun {
    HWND dialog = nullptr;
    std::vector<Heard> at_dialog;     // what the dialog procedure was given
    std::vector<Heard> keys_in_loop;  // key-downs for the dialog or a control, before dispatch
    bool ended = false;
    INT_PTR result = 0;
};

INT_PTR CALLBACK LauncherProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        // Where the class library would centre the window: between
        // WM_INITDIALOG and the showing.
        SetWindowPos(dialog, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    auto* run = reinterpret_cast<LauncherRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!run) return FALSE;
    switch (msg) {
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_LBUTTONDOWN: run->at_dialog.push_back({msg, wParam, lParam}); return FALSE;
    case WM_COMMAND:
        run->ended = true;
        run->result = LOWORD(wParam);
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default: return FALSE;
    }
}

class LauncherTemplateTest : public HeadlessTest {
protected:
    // The dialog in a loop shaped like the class library's modal loop: each
    // message for the dialog or a control is looked at, then given to the
    // dialog manager.
    void RunLauncher(LauncherRun& run) {
        run.dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr,
                                        LauncherProc, reinterpret_cast<LPARAM>(&run));
        ASSERT_TRUE(run.dialog);
        MSG msg;
        while (!run.ended && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if ((msg.message == WM_KEYDOWN) && (msg.hwnd == run.dialog || IsChild(run.dialog, msg.hwnd)))
                run.keys_in_loop.push_back({msg.message, msg.wParam, msg.lParam});
            if (!IsDialogMessageA(run.dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        DestroyWindow(run.dialog);
    }

    // Client point of the dialog in screen coordinates.
    static display::Point Screen(HWND dialog, POINT client) {
        ClientToScreen(dialog, &client);
        return {client.x, client.y};
    }

    // The plain picture as the layer decodes it, pixels 0x00RRGGBB, rows top-down.
    static std::vector<std::uint32_t> PlainPicture() {
        HBITMAP bmp = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_MENU_NORMAL));
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 480;
        bi.bmiHeader.biHeight = -360;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        std::vector<std::uint32_t> pixels(480 * 360);
        HDC dc = CreateCompatibleDC(nullptr);
        const int rows = GetDIBits(dc, bmp, 0, 360, pixels.data(), &bi, DIB_RGB_COLORS);
        DeleteDC(dc);
        DeleteObject(bmp);
        if (rows != 360) pixels.clear();
        for (std::uint32_t& p : pixels) p &= 0x00FFFFFF;
        return pixels;
    }

    int WrongPicturePixels(HWND dialog) {
        const std::vector<std::uint32_t> picture = PlainPicture();
        if (picture.empty()) return -1;
        RECT window;
        GetWindowRect(dialog, &window);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        const int ox = origin.x - window.left;
        const int oy = origin.y - window.top;
        const display::SurfaceId surface = SurfaceOf(dialog);
        int wrong = 0;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 480; ++x)
                if (FramePixel(surface, ox + x, oy + y) != picture[static_cast<std::size_t>(y * 480 + x)]) ++wrong;
        // The client area's bottom row lies below the picture: the dialog's face.
        const std::uint32_t face = PixelOf(GetSysColor(COLOR_BTNFACE));
        for (int x = 0; x < 480; ++x)
            if (FramePixel(surface, ox + x, oy + 360) != face) ++wrong;
        return wrong;
    }
};

// The index of the first record of `message` at or after `from`; -1 for none.
int Find(const std::vector<Heard>& heard, UINT message, std::size_t from, LPARAM lParam) {
    for (std::size_t i = from; i < heard.size(); ++i)
        if (heard[i].message == message && heard[i].lParam == lParam) return static_cast<int>(i);
    return -1;
}

TEST_F(LauncherTemplateTest, ThePictureShowsAndTheDialogHearsThePointerAndTheKeys) {
    LauncherRun run;
    int wrong_pixels = -2;
    const POINT over_picture{100, 100};  // the photograph, outside the hotspots
    const POINT over_hotspot{350, 130};  // the Install placeholder, under the picture
    const POINT click{320, 240};
    RECT window{};
    desktop().run([&] {
        wrong_pixels = WrongPicturePixels(run.dialog);
        GetWindowRect(run.dialog, &window);
        desktop().move(Screen(run.dialog, over_picture));
        desktop().move(Screen(run.dialog, over_hotspot));
        desktop().move({window.left, window.top + 100});  // the border
        desktop().click(Screen(run.dialog, click));
        desktop().press('I');
        desktop().press(VK_ESCAPE);
    });
    RunLauncher(run);

    EXPECT_EQ(wrong_pixels, 0);
    EXPECT_EQ(run.result, IDCANCEL);
    std::size_t at = 0;
    for (POINT p : {over_picture, over_hotspot}) {
        SCOPED_TRACE(p.x);
        const int move = Find(run.at_dialog, WM_MOUSEMOVE, at, MAKELPARAM(p.x, p.y));
        ASSERT_GT(move, 0);
        const Heard& cursor = run.at_dialog[static_cast<std::size_t>(move - 1)];
        EXPECT_EQ(cursor.message, static_cast<UINT>(WM_SETCURSOR));
        EXPECT_EQ(reinterpret_cast<HWND>(cursor.wParam), run.dialog);
        EXPECT_EQ(LOWORD(cursor.lParam), HTCLIENT);
        EXPECT_EQ(HIWORD(cursor.lParam), WM_MOUSEMOVE);
        at = static_cast<std::size_t>(move) + 1;
    }
    EXPECT_GE(Find(run.at_dialog, WM_NCMOUSEMOVE, at, MAKELPARAM(window.left, window.top + 100)), 0);
    EXPECT_GE(Find(run.at_dialog, WM_LBUTTONDOWN, at, MAKELPARAM(click.x, click.y)), 0);
    ASSERT_EQ(run.keys_in_loop.size(), 2u);
    EXPECT_EQ(run.keys_in_loop[0].wParam, static_cast<WPARAM>('I'));
    EXPECT_EQ(run.keys_in_loop[1].wParam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST_F(LauncherTemplateTest, TheCloseRequestEndsItWithCancel) {
    LauncherRun run;
    desktop().run([&] { desktop().request_close(SurfaceOf(run.dialog)); });
    RunLauncher(run);
    EXPECT_EQ(run.result, IDCANCEL);
}

INT_PTR CALLBACK ModalLauncherProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND) EndDialog(dialog, LOWORD(wParam));
    return msg == WM_COMMAND;
}

TEST_F(LauncherTemplateTest, AsAModalDialogEscapeAndCloseGiveCancelAndLeaveNothing) {
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, ModalLauncherProc, 0),
              IDCANCEL);
    desktop().run([this] { desktop().request_close(SurfaceOf(GetActiveWindow())); });
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, ModalLauncherProc, 0),
              IDCANCEL);
    // No window is left, and the dialog font and the picture are gone.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(FindWindowA("#32770", nullptr), nullptr);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects);
}

}  // namespace
