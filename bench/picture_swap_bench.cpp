// The cost of one picture swap of the hover feedback (load the picture,
// hand it to the control, delete the old one, repaint) against the cost of
// decoding one picture alone (LoadBitmapA and DeleteObject). The swap runs
// in the real launcher on the headless desktop: moves alternate between
// the photograph and the Install hotspot, each sent to the dialog and
// painted at once.
#include <benchmark/benchmark.h>

#include "afxwin.h"
#include "headless_backend.h"
#include "resource.h"

namespace {

void BM_DecodePicture(benchmark::State& state) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    for (auto _ : state) {
        HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(IDB_MENU_INSTALL));
        benchmark::DoNotOptimize(bitmap);
        DeleteObject(bitmap);
    }
}
BENCHMARK(BM_DecodePicture);

void BM_PictureSwap(benchmark::State& state) {
    display::headless::HeadlessBackend desktop;
    display::Install(&desktop);
    desktop.run([&] {
        HWND launcher = FindWindowA(nullptr, "KORVA Installation");
        if (!launcher) {
            state.SkipWithError("no launcher window");
            return;
        }
        const LPARAM points[2] = {MAKELPARAM(10, 10), MAKELPARAM(400, 130)};
        // One swap ahead of the timing, to make sure that each move loads a
        // new picture and that UpdateWindow repaints the control.
        HWND picture = GetDlgItem(launcher, IDC_PICTURE);
        const LRESULT before = SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
        SendMessageA(launcher, WM_MOUSEMOVE, 0, points[1]);
        UpdateWindow(launcher);
        if (SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0) == before || GetUpdateRect(picture, nullptr, FALSE)) {
            state.SkipWithError("the move did not swap and repaint the picture");
            return;
        }
        int next = 0;
        for (auto _ : state) {
            SendMessageA(launcher, WM_MOUSEMOVE, 0, points[next]);
            UpdateWindow(launcher);
            next ^= 1;
        }
    });
    desktop.press(VK_ESCAPE);
    char commandLine[] = "";
    AfxWinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    display::Install(nullptr);
}
BENCHMARK(BM_PictureSwap);

}  // namespace

BENCHMARK_MAIN();
