// Runs the real launcher application (theApp through AfxWinMain) on a fresh
// headless desktop. The script's first step runs once the launcher window
// is up: it finds the window and its surface and hands them to the test,
// which appends the further steps (moves at client points, checks in Run
// steps, an ending key). Also: the decoded pictures to compare frames
// against, the client area of a frame, the picture control's bitmap, the
// GDI object count and the cursor shown.
#ifndef TESTS_LAUNCHER_LAUNCHER_FIXTURE_H
#define TESTS_LAUNCHER_LAUNCHER_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "afxwin.h"
#include "gdi_surface.h"
#include "headless_fixture.h"
#include "resource.h"

// The launcher's client area at 96 DPI, and the pictures' height (they
// are as wide as the client area).
constexpr int kClientWidth = 480;
constexpr int kClientHeight = 361;
constexpr int kPictureHeight = 360;

// A 32-bit image, rows top-down, pixels 0x00RRGGBB.
using Pixels = display::Image;

// The pixels of a bitmap handle as GetDIBits gives them at 32 bits per
// pixel; empty for a handle that is no bitmap.
inline Pixels BitmapPixels(HBITMAP bitmap) {
    Pixels out;
    BITMAP info{};
    if (!bitmap || GetObjectA(bitmap, sizeof info, &info) != sizeof info) return out;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = info.bmWidth;
    bmi.bmiHeader.biHeight = -info.bmHeight;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    out = Pixels::Filled(info.bmWidth, info.bmHeight, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(out.height), out.pixels.data(), &bmi, DIB_RGB_COLORS);
    DeleteDC(dc);
    if (rows != out.height) return {};
    for (std::uint32_t& p : out.pixels) p &= 0x00FFFFFF;
    return out;
}

// Where two images of the same size first differ, as text; empty when
// they are equal.
inline std::string FirstDifference(const Pixels& got, const Pixels& want) {
    if (got.width != want.width || got.height != want.height)
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    std::size_t count = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            if (got.at(x, y) != want.at(x, y) && count++ == 0) {
                fx = x;
                fy = y;
            }
    if (!count) return {};
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ, the first at %d,%d: %06X instead of %06X", count, fx, fy,
                  got.at(fx, fy), want.at(fx, fy));
    return text;
}

// The text of the message box `box`: its static controls' texts that are
// not empty, joined by " / ", with each line feed within a text shown so
// too ("KORVA is currently running. / Please exit ...").
inline std::string BoxText(HWND box) {
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {}, line[512] = {};
        GetClassNameA(child, cls, sizeof cls);
        GetWindowTextA(child, line, sizeof line);
        if (std::string(cls) == "Static" && line[0]) text += (text.empty() ? "" : " / ") + std::string(line);
    }
    for (std::size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, " / ");
    return text;
}

// The four pictures.
inline const UINT kPictures[] = {IDB_MENU_NORMAL, IDB_MENU_INSTALL, IDB_MENU_EXIT, IDB_MENU_BROWSE};

class LauncherTest : public HeadlessTest {
protected:
    struct Launcher {
        HWND hwnd = nullptr;
        display::SurfaceId surface = 0;
        RECT window{};
    };

    LauncherTest() {
        // The reference pictures are decoded before anything is counted.
        for (UINT id : kPictures) Picture(id);
        desktop().set_starvation_handler([this] { OutOfScript(); });
    }

    // A fresh desktop with `config` for the next run.
    void UseLauncherDesktop(const display::headless::Config& config) {
        UseDesktop(config);
        desktop().set_starvation_handler([this] { OutOfScript(); });
    }

    // Runs the application from `module` (its resources are the program's)
    // with the given command line; `shown` runs in the first step, with the
    // launcher window up, and appends the rest of the script, which must end
    // the launcher. Returns what AfxWinMain returned.
    int RunLauncher(std::function<void(const Launcher&)> shown, HINSTANCE module = GetModuleHandleA(nullptr),
                    const char* commandLine = "") {
        desktop().run([this, shown] {
            launcher_.hwnd = FindLauncher();
            ASSERT_NE(launcher_.hwnd, nullptr) << "no launcher window is up";
            launcher_.surface = SurfaceOf(launcher_.hwnd);
            ::GetWindowRect(launcher_.hwnd, &launcher_.window);
            ASSERT_NE(launcher_.surface, 0u);
            shown(launcher_);
        });
        std::string line = commandLine;
        return AfxWinMain(module, nullptr, line.data(), SW_SHOWDEFAULT);
    }

    // The launcher: the top-level window with its title (in the user's
    // language, as the executable's strings give it) that is not `decoy_`.
    HWND FindLauncher() const {
        struct Search {
            HWND decoy;
            char wanted[64];
            HWND found;
        } search{decoy_, {}, nullptr};
        LoadStringA(GetModuleHandleA(nullptr), IDS_WINDOW_TITLE, search.wanted, sizeof search.wanted);
        EnumWindows(
            [](HWND hwnd, LPARAM param) {
                auto* s = reinterpret_cast<Search*>(param);
                char title[64] = {};
                GetWindowTextA(hwnd, title, sizeof title);
                if (hwnd != s->decoy && std::string(title) == s->wanted) {
                    s->found = hwnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The screen point of a client point of the launcher window (inside its
    // one-pixel border).
    display::Point ScreenPoint(POINT client) const {
        return {launcher_.window.left + 1 + client.x, launcher_.window.top + 1 + client.y};
    }
    void MoveTo(POINT client, unsigned modifiers = 0) { desktop().move(ScreenPoint(client), modifiers); }
    void Then(std::function<void()> step) { desktop().run(std::move(step)); }

    // The client area of the launcher surface's last frame (the frame has
    // the border around it: the client origin is its pixel 1,1).
    Pixels ClientFrame(int height = kClientHeight) {
        Pixels out;
        const display::headless::SurfaceRecord* s = desktop().surface(launcher_.surface);
        if (!s || s->frame.width < kClientWidth + 2 || s->frame.height < height + 1) return out;
        out = Pixels::Filled(kClientWidth, height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < kClientWidth; ++x) out.at(x, y) = FramePixel(launcher_.surface, x + 1, y + 1);
        return out;
    }

    // How the frame's picture area differs from picture `id`; empty when it
    // shows exactly that picture.
    std::string FrameDiffersFrom(UINT id) { return FirstDifference(ClientFrame(kPictureHeight), Picture(id)); }

    // The picture the frame shows, 0 for none of the four.
    UINT ShownPicture() {
        const Pixels frame = ClientFrame(kPictureHeight);
        for (UINT id : kPictures)
            if (FirstDifference(frame, Picture(id)).empty()) return id;
        return 0;
    }

    // The decoded picture `id` of the executable's resources.
    static const Pixels& Picture(UINT id) {
        static std::map<UINT, Pixels> cache;
        auto it = cache.find(id);
        if (it == cache.end()) {
            HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
            it = cache.emplace(id, BitmapPixels(bitmap)).first;
            DeleteObject(bitmap);
        }
        return it->second;
    }

    // The bitmap the picture control shows now.
    HBITMAP PictureHandle() const {
        return reinterpret_cast<HBITMAP>(
            SendMessageA(GetDlgItem(launcher_.hwnd, IDC_PICTURE), STM_GETIMAGE, IMAGE_BITMAP, 0));
    }

    static DWORD GdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

    // The cursor shown at the pointer: 'A' the system arrow, 'H' the
    // program's hand (its own image with the fingertip hotspot 12,1), '?'
    // anything else, '-' none.
    char CursorShown() {
        const display::headless::CursorRecord* c = desktop().current_cursor();
        if (!c) return '-';
        if (c->system) return c->kind == display::SystemCursor::Arrow ? 'A' : '?';
        display::CursorImage hand;
        if (!gdi::GetIconImage(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_POINTER_HAND)), &hand))
            return '?';
        const bool same = c->image.hot_x == 12 && c->image.hot_y == 1 && c->image.image.width == hand.image.width &&
                          c->image.image.height == hand.image.height && c->image.image.pixels == hand.image.pixels;
        return same ? 'H' : '?';
    }

    // Steps ran out before the launcher ended: fail, and close it.
    void OutOfScript() {
        if (++starved_ > 1) {
            std::fprintf(stderr, "the launcher did not end after its close request\n");
            std::abort();
        }
        ADD_FAILURE() << "the script ran out before the launcher ended";
        desktop().request_close(launcher_.surface);
    }

    Launcher launcher_;
    HWND decoy_ = nullptr;  // a window that FindLauncher skips
    int starved_ = 0;
};

#endif
