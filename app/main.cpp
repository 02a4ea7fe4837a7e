// Interim start-up: until the launcher window exists, the executable lists
// the resources embedded in it, one line each, as resinfo does.
#include <iostream>

#include "module_table.h"
#include "resource_listing.h"
#include "winbase.h"

int main() {
    const kernel::ResourceDirectory* directory = kernel::module_directory(GetModuleHandleA(nullptr));
    resinfo::write_listing(std::cout, *directory);
    return 0;
}
