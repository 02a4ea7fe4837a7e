// The process entry: opens a display backend (the bootstrap table's choice,
// WINLAYER_DISPLAY naming one where it is set), installs it for the layer
// and runs the program's WinMain with the command-line tail; its result is
// the exit status. When no backend opens, the program ends at once with one
// line on stderr and status 1. The accessibility bridge is armed to start
// after the first frame.
#include "atspi_bridge.h"
#include "backend.h"
#include "bootstrap.h"
#include "command_tail.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

int main(int argc, char** argv) {
    std::string error;
    // The backend lives as long as the process, so that whatever the layer
    // tears down at exit still finds it; the server frees the windows when
    // the connection closes with the process.
    const char* setting = std::getenv("WINLAYER_DISPLAY");
    display::Backend* backend = display::OpenBackend(setting ? setting : "", &error).release();
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
        return 1;
    }
    display::Install(backend);
    atspi::StartAfterFirstFrame();
    const std::string tail = crt::CommandTail(argc, argv);
    std::vector<char> command_line(tail.begin(), tail.end());
    command_line.push_back('\0');
    return WinMain(GetModuleHandleA(nullptr), nullptr, command_line.data(), SW_SHOWDEFAULT);
}
