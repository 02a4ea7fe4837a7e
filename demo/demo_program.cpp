// The demo medium's stand-in for the product's installer or upgrade program
// (DEMO_PROGRAM names which): a program of the layer that only says what it
// is in a message box and ends when it is closed.
#include <windows.h>

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MessageBoxA(NULL,
                "This is the demo " DEMO_ROLE
                " of the KORVA installation medium.\n"
                "On a real medium the KORVA " DEMO_ROLE " starts here.",
                "KORVA " DEMO_PROGRAM " (demo)", MB_OK);
    return 0;
}
