// Fuzzes dialog creation on the headless desktop: the input is a dialog
// template, stored in a module as RT_DIALOG 1 so that its bytes are
// bounded, made into a modeless dialog (controls, fonts, base units), shown
// and painted, then destroyed; and run as a modal dialog that ends in
// WM_INITDIALOG (or, where its class keeps that from the dialog procedure,
// once it waits for input). Every window and GDI object must go with it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "headless_backend.h"
#include "module_table.h"
#include "res_writer.h"
#include "windows.h"

using testing_res::Id;
using testing_res::ResWriter;

namespace {

INT_PTR CALLBACK Modeless(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

INT_PTR CALLBACK EndAtInit(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) EndDialog(dialog, 5);
    return FALSE;
}

// A template may name a window class whose procedure never passes
// WM_INITDIALOG on to the dialog procedure; its modal loop would wait for
// input for ever. When the desktop runs out of input, every dialog ends.
BOOL CALLBACK EndEach(HWND hwnd, LPARAM) {
    EndDialog(hwnd, 5);
    PostMessageA(hwnd, WM_NULL, 0, 0);  // wakes the loop to see the end
    return TRUE;
}

void Pump() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::byte> tmpl(reinterpret_cast<const std::byte*>(data),
                                      reinterpret_cast<const std::byte*>(data) + size);
    const std::vector<std::byte> bytes = ResWriter().add(Id{5u}, Id{1u}, 1033, tmpl).bytes();  // RT_DIALOG
    const kernel::ResourceModule module(bytes);
    // A fresh desktop each time: the headless one keeps a record of every
    // surface it was given.
    display::headless::HeadlessBackend desktop({});
    desktop.set_starvation_handler([] { EnumWindows(EndEach, 0); });
    display::Install(&desktop);
    const DWORD gdi_before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user_before = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);

    if (HWND dialog = CreateDialogParamA(module.handle(), MAKEINTRESOURCEA(1), nullptr, Modeless, 0)) {
        ShowWindow(dialog, SW_SHOW);
        Pump();
        DestroyWindow(dialog);
    }
    const INT_PTR result = DialogBoxParamA(module.handle(), MAKEINTRESOURCEA(1), nullptr, EndAtInit, 0);
    if (result != -1 && result != 5) __builtin_trap();
    Pump();

    if (GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS) != user_before ||
        GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) != gdi_before) {
        std::fprintf(stderr, "a dialog left windows or GDI objects behind\n");
        __builtin_trap();
    }
    display::Install(nullptr);
    return 0;
}
