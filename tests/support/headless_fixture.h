// A test fixture that puts the program on a fresh headless desktop: it
// installs a HeadlessBackend before the test and, afterwards, destroys the
// windows the test left, empties the message queue and uninstalls the
// backend. Helpers run the message loop and find a window's surface.
#ifndef TESTS_SUPPORT_HEADLESS_FIXTURE_H
#define TESTS_SUPPORT_HEADLESS_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "headless_backend.h"
#include "windows.h"

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() { UseDesktop({}); }

    ~HeadlessTest() override {
        std::vector<HWND> windows;
        EnumWindows(
            [](HWND hwnd, LPARAM list) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        for (HWND hwnd : windows) DestroyWindow(hwnd);
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {}
        display::Install(nullptr);
    }

    // Replaces the desktop by one with `config`; call before making windows.
    void UseDesktop(const display::headless::Config& config) {
        backend_ = std::make_unique<display::headless::HeadlessBackend>(config);
        display::Install(backend_.get());
    }

    display::headless::HeadlessBackend& desktop() { return *backend_; }

    // Handles every message that is queued or due (paint included) without
    // waiting for input; the frames are presented at the end.
    static void Pump() {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // Plays the whole input script through GetMessageA's loop: returns once
    // every step was delivered and handled.
    void RunScript() {
        desktop().run([] { PostQuitMessage(0); });
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The live surface that shows the top-level window `hwnd`; 0 for none.
    display::SurfaceId SurfaceOf(HWND hwnd) {
        RECT r;
        char class_name[256];
        if (!GetWindowRect(hwnd, &r) || !GetClassNameA(hwnd, class_name, sizeof class_name)) return 0;
        for (display::SurfaceId id : desktop().stacking()) {
            const display::headless::SurfaceRecord* s = desktop().surface(id);
            const display::Rect& b = s->desc.bounds;
            if (s->desc.class_name == class_name && b.left == r.left && b.top == r.top && b.right == r.right &&
                b.bottom == r.bottom)
                return id;
        }
        return 0;
    }

    // The pixel (0x00RRGGBB) at x, y of the surface's last presented frame.
    std::uint32_t FramePixel(display::SurfaceId id, int x, int y) {
        const display::headless::SurfaceRecord* s = desktop().surface(id);
        if (!s || x < 0 || y < 0 || x >= s->frame.width || y >= s->frame.height) return 0xFFFFFFFF;
        return s->frame.at(x, y) & 0x00FFFFFF;
    }

private:
    std::unique_ptr<display::headless::HeadlessBackend> backend_;
};

// A COLORREF (0x00BBGGRR) as a frame pixel (0x00RRGGBB).
inline std::uint32_t PixelOf(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

#endif
