// Registration of the system classes: the dialog class with its window
// extra bytes for DefDlgProcA, and the static and button controls.
#include "system_classes.h"

#include "button_control.h"
#include "static_control.h"
#include "windows.h"

void RegisterSystemClasses() {
    struct SystemClass {
        const char* name;
        UINT style;
        WNDPROC proc;
        int window_extra;
        HBRUSH background;
    };
    const SystemClass classes[] = {
        // The dialog class erases with the face colour itself (DefDlgProcA's
        // WM_ERASEBKGND); the brush is the class's background as in Windows.
        {"#32770", CS_DBLCLKS | CS_SAVEBITS, DefDlgProcA, DLGWINDOWEXTRA,
         reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))},
        {"Static", 0, user::StaticWndProc, user::kStaticWindowExtra, nullptr},
        {"Button", CS_HREDRAW | CS_VREDRAW, user::ButtonWndProc, user::kButtonWindowExtra, nullptr},
    };
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    for (const SystemClass& c : classes) {
        WNDCLASSA wc{};
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.window_extra;
        wc.hCursor = arrow;
        wc.hbrBackground = c.background;
        wc.lpszClassName = c.name;
        RegisterClassA(&wc);
    }
}
