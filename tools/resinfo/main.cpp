// resinfo FILE: lists the resources of a compiled .res file, or of an
// executable of this project (the .res embedded in it), one line each:
// type, name, language, size.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "elf_resources.h"
#include "resource_directory.h"
#include "resource_listing.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resinfo FILE.res|EXECUTABLE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "resinfo: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(raw.data()), raw.size());

    std::span<const std::byte> res = file;
    if (resinfo::is_elf(file)) {
        const auto embedded = resinfo::embedded_resources(file);
        if (!embedded) {
            std::fprintf(stderr, "resinfo: %s holds no embedded resources\n", argv[1]);
            return 1;
        }
        res = *embedded;
    }
    const kernel::ResourceDirectory directory = kernel::ResourceDirectory::parse(res);
    if (const auto bad = directory.malformed_at()) {
        std::fprintf(stderr, "resinfo: %s: malformed resource entry at offset %zu\n", argv[1], *bad);
        return 1;
    }
    resinfo::write_listing(std::cout, directory);
    return 0;
}
