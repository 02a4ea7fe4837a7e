#!/usr/bin/env bash
# Checks the subject line of every commit made since the rule began to be
# checked (the commit named below; history before it is left as it
# landed): at most 72 characters, and alone on its line, an empty line
# between it and the body. Run by CTest (label build):
#   bash tests/commit_subjects.sh <source dir>
# A checkout without that history (a shallow clone, an export without
# git) cannot be checked: the check says so and is skipped (exit 77).
set -euo pipefail
cd "$1"
base=da0eaff314229d0dfc4292e674e2c0b7a0b4b842
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: no commits to check"
  exit 77
fi
if ! git merge-base --is-ancestor "$base" HEAD 2>/dev/null; then
  echo "the history since $base is not in this checkout (a shallow clone?): nothing checked"
  exit 77
fi
faults=0
while read -r commit; do
  subject=$(git log -1 --format=%s "$commit")
  second=$(git log -1 --format=%B "$commit" | sed -n 2p)
  if [ ${#subject} -gt 72 ]; then
    echo "${commit:0:12}: subject of ${#subject} characters (at most 72): $subject"
    faults=$((faults + 1))
  fi
  if [ -n "$second" ]; then
    echo "${commit:0:12}: no empty line after the subject: $subject"
    faults=$((faults + 1))
  fi
done < <(git rev-list "$base..HEAD")
[ "$faults" -eq 0 ] || { echo "$faults commit message faults; CONTRIBUTING.md says how a commit message is written"; exit 1; }
echo "$(git rev-list --count "$base..HEAD") commits since ${base:0:12} checked"
