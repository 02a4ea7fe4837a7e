#!/usr/bin/env bash
# The hardened build and its run of the whole suite: the project built by
# clang with AddressSanitizer (and its leak checker) and
# UndefinedBehaviorSanitizer, asserts on (a Debug build, optimised enough
# to keep the end-to-end tests' pace), and the libFuzzer harnesses, in
# build-sanitize/; then every test there, the end-to-end tests and the
# programs they start included. Any sanitizer report fails the run, also
# one from a program whose exit status no test looks at: reports are
# written to files, and any file there at the end is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLAUNCHER_SANITIZE=ON -DLAUNCHER_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

reports="$PWD/$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
status=0
# For a user without a locale, as scripts/test.sh runs the suite.
unset LANGUAGE LC_ALL LC_MESSAGES LANG
(cd "$build" && ctest --output-on-failure --timeout 600 -j "$(nproc)") || status=$?

found=("$reports"/*)
if [ -e "${found[0]}" ]; then
  for f in "${found[@]}"; do
    echo "---- sanitizer report $f"
    cat "$f"
  done
  echo "sanitizers reported ${#found[@]} fault(s)" >&2
  exit 1
fi
exit "$status"
