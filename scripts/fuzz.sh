#!/usr/bin/env bash
# Runs the fuzzing harnesses of the hardened build (scripts/sanitize.sh
# makes it) for SECONDS each, as many at once as there are processors:
#   bash scripts/fuzz.sh [SECONDS [HARNESS...]]
# SECONDS defaults to 20 (the test command's short run); HARNESS names
# (resource_directory, dib, icon, dialog_template, dialog_create,
# drive_map, command_tail, dbus_message, elf_image, maps_line,
# program_head, x11_monitors, x11_properties, xft_dpi, x11_keys,
# x11_reply_run, dbus_address, dbus_stream, atspi_objects, ui_languages,
# cstring_<page>) default to all. The cstring
# harness runs once under each supported ANSI code page.
#
# What a run finds is kept in build-sanitize/fuzz/<harness>/: the growing
# corpus (a later run goes on from it; the seeds in tests/fuzz/corpus stay
# as they are) and, for a fault, the input that shows it (crash-*, leak-*,
# timeout-*, oom-*). Keep such an input as a regression case by copying it
# into tests/fuzz/regressions/<harness>/ once the fault is mended; the
# harness's replay test runs it from then on. Prints one line per harness:
# runs, coverage (edges) and features; fails when any harness found a fault.
# One input counts as a hang after 30 s: under the sanitizers on a busy
# machine a dialog of the largest allowed size takes seconds to paint.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize
seconds=${1:-20}
shift || true
pages=(1252 932 936 949 950 65001)
all=(resource_directory dib icon dialog_template dialog_create drive_map command_tail dbus_message elf_image
     maps_line program_head x11_monitors x11_properties xft_dpi x11_keys x11_reply_run dbus_address dbus_stream
     atspi_objects ui_languages)
for p in "${pages[@]}"; do all+=("cstring_$p"); done
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local name=$1 exe=$1 env=()
  if [[ $name == cstring_* ]]; then
    exe=cstring
    env=("WINLAYER_ACP=${name#cstring_}")
  fi
  local work="$build/fuzz/$name"
  mkdir -p "$work/corpus"
  local log="$work/last-run.log"
  local rc=0
  env "${env[@]}" "$build/tests/fuzz/${exe}_fuzz" "$work/corpus" "tests/fuzz/corpus/$exe" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" >"$log" 2>&1 || rc=$?
  local last runs
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  printf '%-20s runs %-10s cov %-6s ft %-6s corpus %s\n' "$name" "${runs:-?}" \
    "$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")" "$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")" \
    "$(sed -n 's/.* corp: \([0-9]*\/[^ ]*\).*/\1/p' <<<"$last")"
  if [ "$rc" -ne 0 ]; then
    echo "$name found a fault (exit $rc); the log is $log:" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
    return 1
  fi
}

failed=0
jobs_max=$(nproc)
pids=()
for h in "${harnesses[@]}"; do
  run_one "$h" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs_max" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit "$failed"
