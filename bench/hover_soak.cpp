// Soak of the hover feedback: the real launcher on the headless desktop
// takes 100,000 pointer moves through the input path, each into another
// region (the photograph, Install, the photograph, Browse, ... Exit), so
// that every move swaps the picture. The GDI objects alive beyond those of
// the launcher at rest (one picture shown) are counted after each move and
// while the picture control is handed its new picture (the old one still
// alive then): at most one more, i.e. at most two pictures, may be alive.
// It prints the most pictures seen alive and the resident memory after the
// first 1,000 moves and after the last, and fails when a move swaps no
// picture or the pictures or the memory grow.
//   build/bench/hover_soak [moves]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "afxwin.h"
#include "headless_backend.h"
#include "resource.h"

namespace {

constexpr long kAllowedGrowthPages = 4;

long g_base_objects = 0;
long g_most_pictures = 0;
WNDPROC g_picture_proc = nullptr;

void CountPictures() {
    const long objects = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    g_most_pictures = std::max(g_most_pictures, 1 + objects - g_base_objects);
}

// The picture control's own procedure, watched while it takes a picture.
LRESULT CALLBACK WatchPicture(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == STM_SETIMAGE) CountPictures();
    const LRESULT result = CallWindowProcA(g_picture_proc, hwnd, msg, wParam, lParam);
    if (msg == STM_SETIMAGE) CountPictures();
    return result;
}

long ResidentPages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

}  // namespace

int main(int argc, char** argv) {
    const long moves = argc > 1 ? std::atol(argv[1]) : 100000;
    display::headless::HeadlessBackend desktop;
    display::Install(&desktop);

    HWND launcher = nullptr, picture = nullptr;
    POINT regions[6]{};  // screen points: photograph, Install, photograph, Browse, photograph, Exit
    long done = 0, swaps = 0, pages_at_1000 = 0, pages_at_end = 0;
    LRESULT shown = 0;
    const auto check = [&] {
        CountPictures();
        const LRESULT now = SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
        swaps += now != shown;
        shown = now;
        if (++done == std::min(moves, 1000L)) pages_at_1000 = ResidentPages();
    };
    desktop.run([&] {
        launcher = FindWindowA(nullptr, "KORVA Installation");
        if (!launcher) return;
        picture = GetDlgItem(launcher, IDC_PICTURE);
        const auto centre = [&](int id) {
            RECT r{};
            GetWindowRect(GetDlgItem(launcher, id), &r);
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        };
        RECT window{};
        GetWindowRect(launcher, &window);
        const POINT photo{window.left + 40, window.top + 40};
        const POINT points[6] = {photo, centre(IDC_HOT_INSTALL), photo, centre(IDC_HOT_BROWSE),
                                 photo, centre(IDC_HOT_EXIT)};
        std::copy(points, points + 6, regions);
        g_base_objects = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
        shown = SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
        g_picture_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(picture, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchPicture)));
    });
    // Each time the script runs dry: the next move and its count, or the end.
    desktop.set_starvation_handler([&] {
        if (!launcher) {
            PostQuitMessage(1);
        } else if (done < moves) {
            const POINT p = regions[(done + 1) % 6];
            desktop.move({static_cast<int>(p.x), static_cast<int>(p.y)});
            desktop.run(check);
        } else {
            pages_at_end = ResidentPages();
            desktop.press(VK_ESCAPE);
        }
    });
    char command_line[] = "";
    AfxWinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWDEFAULT);
    display::Install(nullptr);
    if (!launcher) {
        std::fprintf(stderr, "hover_soak: no launcher window\n");
        return 1;
    }
    const long page_kb = sysconf(_SC_PAGESIZE) / 1024;
    std::printf("moves %ld, picture swaps %ld, most pictures alive %ld\n", done, swaps, g_most_pictures);
    std::printf("resident after 1000 moves %ld KiB, after %ld moves %ld KiB (%+ld pages)\n", pages_at_1000 * page_kb,
                done, pages_at_end * page_kb, pages_at_end - pages_at_1000);
    const bool ok = swaps == done && g_most_pictures <= 2 && pages_at_end - pages_at_1000 <= kAllowedGrowthPages;
    if (!ok) std::fprintf(stderr, "hover_soak: a move swapped no picture, or the pictures or memory grew\n");
    return ok ? 0 : 1;
}
