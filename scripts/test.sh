#!/usr/bin/env bash
# The README's test command: installs what is needed, builds, and runs every
# test (unit, platform, launcher and end-to-end), then prints the result.
# Then the same suite in the hardened build (sanitizers, asserts on) and a
# short run of each fuzzing harness.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The suite runs for a user without a locale, who reads U.S. English (as on
# CI); the tests of other languages set theirs.
unset LANGUAGE LC_ALL LC_MESSAGES LANG
(cd build && ctest --output-on-failure --timeout 300 -j "$(nproc)")
bash scripts/sanitize.sh
bash scripts/fuzz.sh 20
