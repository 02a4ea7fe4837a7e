// Running out of memory in the API entries that allocate: each returns its
// failure value with ERROR_NOT_ENOUGH_MEMORY, whichever of its allocations
// fails, and no exception comes out; with memory enough again it works.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "allocation_failures.h"
#include "headless_fixture.h"
#include "program_start.h"
#include "resource.h"
#include "shellapi.h"
#include "spawner.h"
#include "windows.h"

namespace {

// One API call under test: `name` labels failure messages, and `call` makes the call and releases
// what it made, so repeated attempts leave nothing behind.
struct Entry {
    const char* name;
    std::function<bool()> call;  // true when the call succeeded (what it made is released)
};

// Returns TRUE only for WM_INITDIALOG and FALSE for every other message, so the dialog manager
// does its default handling for the rest.
INT_PTR CALLBACK AcceptingDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class OutOfMemoryTest : public HeadlessTest {};

TEST_F(OutOfMemoryTest, EveryAllocatingEntryFailsAsThePlatformDoesAndWorksAgainAfterwards) {
    const HINSTANCE module = GetModuleHandleA(nullptr);
    host::RecordingSpawner recorder;
    // The spawner is swapped so that the ShellExecuteA entry goes to the recorder, and `previous`
    // is put back at the end.
    host::Spawner* previous = shell::SetSpawner(&recorder);
    // The parent for the child window and the dialog is created before any allocation is made to
    // fail, so its own creation is not under test.
    const HWND parent =
        CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, module, nullptr);
    ASSERT_NE(parent, nullptr);
    char buffer[256];
    char self[512];  // this program, started through the recorder
    ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    LOGFONTA font{};
    // A negative lfHeight asks GDI for a character height of 11, not a cell height.
    font.lfHeight = -11;
    const std::vector<Entry> entries = {
        {"LoadBitmapA",
         [&] {
             HBITMAP b = LoadBitmapA(module, MAKEINTRESOURCEA(IDB_MENU_NORMAL));
             return b != nullptr && DeleteObject(b);
         }},
        {"LoadIconA", [&] { return LoadIconA(module, MAKEINTRESOURCEA(IDI_LAUNCHER)) != nullptr; }},
        {"LoadCursorA", [&] { return LoadCursorA(module, MAKEINTRESOURCEA(IDC_POINTER_HAND)) != nullptr; }},
        {"CreateBitmap",
         [&] {
             HBITMAP b = CreateBitmap(64, 64, 1, 32, nullptr);
             return b != nullptr && DeleteObject(b);
         }},
        {"CreateCompatibleDC",
         [&] {
             HDC dc = CreateCompatibleDC(nullptr);
             return dc != nullptr && DeleteDC(dc);
         }},
        {"CreateFontIndirectA",
         [&] {
             HFONT f = CreateFontIndirectA(&font);
             return f != nullptr && DeleteObject(f);
         }},
        {"LoadStringA", [&] { return LoadStringA(module, IDS_WINDOW_TITLE, buffer, sizeof buffer) > 0; }},
        {"GetModuleFileNameA", [&] { return GetModuleFileNameA(nullptr, buffer, sizeof buffer) > 0; }},
        {"RegisterClassA",
         [&] {
             WNDCLASSA wc{};
             wc.lpfnWndProc = DefWindowProcA;
             wc.hInstance = module;
             wc.lpszClassName = "OutOfMemoryClass";
             // Unregistering is part of success, so the next attempt can register the same class
             // name again instead of finding it taken.
             return RegisterClassA(&wc) != 0 && UnregisterClassA("OutOfMemoryClass", module);
         }},
        {"CreateWindowExA",
         [&] {
             HWND w = CreateWindowExA(0, "STATIC", "a window", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, nullptr,
                                      module, nullptr);
             return w != nullptr && DestroyWindow(w);
         }},
        {"SetWindowTextA", [&] { return SetWindowTextA(parent, "a longer title than the first one") != FALSE; }},
        {"CreateDialogParamA",
         [&] {
             HWND d = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_LAUNCHER), parent, AcceptingDialogProc, 0);
             return d != nullptr && DestroyWindow(d);
         }},
        {"ShellExecuteA",
         [&] {
             const HINSTANCE h = ShellExecuteA(nullptr, nullptr, self, nullptr, nullptr, SW_SHOWNORMAL);
             // ShellExecuteA reports success with a value above 32; values from 0 to 32 are error
             // codes.
             return reinterpret_cast<INT_PTR>(h) > 32;
         }},
    };
    for (const Entry& entry : entries) {
        long failures = 0;
        // With `failures` at n, allocation number n made inside the plan fails. The loop raises n
        // until the call no longer reaches a failing allocation. An entry that allocates three
        // times fails at n = 0, 1 and 2, succeeds at 3, and prints 3.
        for (;; ++failures) {
            // This clears any error left by the previous attempt, so a stale
            // ERROR_NOT_ENOUGH_MEMORY cannot satisfy the check below.
            SetLastError(ERROR_SUCCESS);
            bool succeeded = false;
            DWORD error = 0;
            {
                // The plan lives only in this block, so failures are injected into the entry's
                // call and not into the assertions or the printing.
                allocation_failures::FailAfter plan(failures);
                succeeded = entry.call();
                // The error is read straight after the call, before any other API call can
                // overwrite it.
                error = GetLastError();
            }
            if (succeeded) break;
            ASSERT_EQ(error, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY))
                << entry.name << " failed for another reason when allocation " << failures << " failed";
            // This bounds the search, so an entry that never succeeds stops instead of looping
            // forever.
            ASSERT_LT(failures, 100000) << entry.name;
        }
        std::printf("%s: failed cleanly with each of its first %ld allocations failing\n", entry.name, failures);
    }
    DestroyWindow(parent);
    shell::SetSpawner(previous);
}

}  // namespace
