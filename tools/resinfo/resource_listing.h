// The one-line-per-resource listing of a resource directory, as the resinfo
// tool prints it: type, name, language and size of each resource, in
// directory order.
#ifndef RESINFO_RESOURCE_LISTING_H
#define RESINFO_RESOURCE_LISTING_H

#include <ostream>
#include <string>

#include "resource_directory.h"

namespace resinfo {

// The type's name (BITMAP, DIALOG, ...) for the standard ordinals; the
// ordinal's number or the type's own name otherwise.
std::string type_name(const kernel::ResourceId& type);

// Writes one line per resource: type, name (a number, or a string name),
// language (decimal) and size in bytes.
void write_listing(std::ostream& out, const kernel::ResourceDirectory& directory);

}  // namespace resinfo

#endif
