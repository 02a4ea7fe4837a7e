#!/usr/bin/env bash
# Configures and builds the project into build/ (shared by the two commands).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAUNCHER_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)"
