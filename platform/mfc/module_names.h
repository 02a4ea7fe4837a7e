// The names an application derives from its executable's path. Internal to
// platform/mfc; declared here so that tests can give it paths directly.
#ifndef MFC_MODULE_NAMES_H
#define MFC_MODULE_NAMES_H

#include <string>

namespace mfc {

struct ModuleNames {
    std::string exeName;   // the file name without folder and extension
    std::string helpPath;  // the path with ".HLP" in place of the extension
};

// From a module path in DOS form ("D:\kits\disk1\launcher.exe"). The
// extension is what follows the last '.' of the file name itself (after the
// last '\', '/' or ':'); a dot in a folder name never counts, and a name
// without a dot is kept whole. Multibyte characters of the ANSI code page
// are stepped over whole, so a trail byte is never taken for a separator.
ModuleNames DeriveModuleNames(const char* modulePath);

}  // namespace mfc

#endif
