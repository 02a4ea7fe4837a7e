#!/usr/bin/env bash
# The README's run command: installs what is needed, builds, and runs the
# launcher. For now the launcher lists the resources embedded in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/app/launcher "$@"
