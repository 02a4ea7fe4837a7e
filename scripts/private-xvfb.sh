# Sourced by the scripts that need an X server of their own.
#
# start_private_xvfb DIR starts Xvfb in the background with its log in
# DIR/xvfb.log, waits until it is ready and exports DISPLAY for it; its
# process id is in XVFB_PID for the caller to stop. Xvfb picks a free display
# number itself and writes it to descriptor 3 (another server may hold any
# number); -noreset keeps it from resetting when its last client leaves.
# When it does not start, it stops it, prints the server's log on stderr
# and fails.
start_private_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    grep -q . "$dir/display" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q . "$dir/display"; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
}
