#!/bin/sh
# Started by the desktop when the medium is mounted (the freedesktop
# autostart convention): runs the KORVA launcher from the medium.
exec "$(dirname "$0")/kits/disk1/launcher" "$@"
