// The version the layer reports: Windows NT 4.0, build 1381.
#include "winbase.h"

extern "C" DWORD WINAPI GetVersion(void) {
    constexpr DWORD major = 4, minor = 0, build = 1381;
    return major | minor << 8 | build << 16;
}
