// The process entry: opens the X11 display backend, installs it for the
// layer and runs the program's WinMain with the command-line tail; its
// result is the exit status. Without a display the program ends at once with one line
// on stderr and status 1.
#include "command_tail.h"
#include "backend.h"
#include "x11_backend.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

int main(int argc, char** argv) {
    std::string error;
    // The backend lives as long as the process, so that whatever the layer
    // tears down at exit still finds it; the server frees the windows when
    // the connection closes with the process.
    display::Backend* backend = display::OpenX11Backend(&error).release();
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
        return 1;
    }
    display::Install(backend);
    const std::string tail = crt::CommandTail(argc, argv);
    std::vector<char> command_line(tail.begin(), tail.end());
    command_line.push_back('\0');
    return WinMain(GetModuleHandleA(nullptr), nullptr, command_line.data(), SW_SHOWDEFAULT);
}
