#!/usr/bin/env bash
# Records the artwork in res/ (every picture, icon and cursor under it) as
# the one the test suite expects: its files' hashes go to
# tests/resources/artwork.sha256, which the test artwork_recorded compares
# with res/. Run it after replacing the pictures; the suite then judges the
# new artwork by the rules every artwork follows and skips the demo
# artwork's own checks (tests named DemoArtwork). Commit the file with the
# pictures.
#   bash scripts/record-artwork.sh
set -euo pipefail
cd "$(dirname "$0")/.."
find res -type f \( -name '*.bmp' -o -name '*.ico' -o -name '*.cur' \) -print0 | LC_ALL=C sort -z |
  xargs -0 sha256sum >tests/resources/artwork.sha256
echo "recorded $(wc -l <tests/resources/artwork.sha256) files of res/ in tests/resources/artwork.sha256"
