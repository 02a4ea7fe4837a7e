// The fonts fontconfig matches among: the set of the system's font folder
// (font_folder.h), made on a configuration of fontconfig's own that only
// ever reads. Used for the faces whose files are not known by name.
// Internal to the gdi library.
#ifndef GDI_FONTCONFIG_FONTS_H
#define GDI_FONTCONFIG_FONTS_H

#include <string>

namespace gdi {

// The file and face index fontconfig picks for `family` in the style asked
// for: the file of that family that fits best, or of the family nearest to
// it where the folder has none. False when fontconfig is missing, the
// folder holds no font or nothing matches. Loads fontconfig and builds the
// set on the first call.
bool MatchFontFile(const std::string& family, bool bold, bool italic, std::string* file, int* index);

}  // namespace gdi

#endif
