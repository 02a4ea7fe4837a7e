// picture_check [--window] FILE...: checks BMP files against the picture
// rules (picture_rules.h) before the build compiles them in. --window
// applies the window's rules to the files after it. Prints one line per
// file that breaks them ("FILE: what is wrong") and exits 1; exits 0 when
// every file follows them, 2 on a usage error.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "picture_rules.h"

int main(int argc, char** argv) {
    picture_check::Rules rules = picture_check::Rules::kAnyPicture;
    int files = 0;
    int faults = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            rules = picture_check::Rules::kWindowPicture;
            continue;
        }
        ++files;
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || in.bad()) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            ++faults;
            continue;
        }
        if (auto fault = picture_check::CheckPicture(bytes.data(), bytes.size(), rules)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], fault->c_str());
            ++faults;
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "usage: %s [--window] FILE...\n", argv[0]);
        return 2;
    }
    return faults == 0 ? 0 : 1;
}
