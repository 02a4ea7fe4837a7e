// The derivation of the executable and help names from the module path.
#include "module_names.h"

#include "windows.h"

namespace mfc {

ModuleNames DeriveModuleNames(const char* modulePath) {
    const std::string path = modulePath ? modulePath : "";
    std::size_t nameStart = 0;
    std::size_t lastDot = std::string::npos;
    for (const char* p = path.c_str(); *p;) {
        const char* next = CharNextA(p);
        // Stops if CharNextA does not advance, so the loop always ends.
        if (next == p) break;
        // Only single-byte characters are tested; a lead byte and its trail byte are stepped over
        // together.
        if (next - p == 1) {
            // A separator starts a new name and forgets any dot before it, so in "C:\a.b\file" the
            // name is "file" and helpPath is "C:\a.b\file.HLP".
            if (*p == '\\' || *p == '/' || *p == ':') {
                nameStart = static_cast<std::size_t>(next - path.c_str());
                lastDot = std::string::npos;
            } else if (*p == '.') {
                lastDot = static_cast<std::size_t>(p - path.c_str());
            }
        }
        p = next;
    }
    // "D:\kits\disk1\launcher.exe" gives the base "D:\kits\disk1\launcher", exeName "launcher" and
    // helpPath "D:\kits\disk1\launcher.HLP"; an empty or null path gives helpPath ".HLP".
    const std::string base = lastDot == std::string::npos ? path : path.substr(0, lastDot);
    ModuleNames names;
    names.exeName = base.substr(nameStart);
    names.helpPath = base + ".HLP";
    return names;
}

}  // namespace mfc
