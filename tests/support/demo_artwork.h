// The checks of the demo artwork's own bytes and design run only while
// res/ holds the demo artwork: DEMO_ARTWORK is 1 when every file listed in
// tests/resources/demo_artwork.sha256 has the hash listed there (the build
// compares them when it configures). A maker's own artwork is judged by the
// rules every artwork follows, and the suite says so for each check it skips.
#ifndef TESTS_RESOURCES_DEMO_ARTWORK_H
#define TESTS_RESOURCES_DEMO_ARTWORK_H

#include <gtest/gtest.h>

#define SKIP_UNLESS_DEMO_ARTWORK() \
    if (!DEMO_ARTWORK) GTEST_SKIP() << "res/ holds other artwork than the demo's: this check is the demo's own"

#endif
