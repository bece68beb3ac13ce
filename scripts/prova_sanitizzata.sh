#!/usr/bin/env bash
# Runs the suite built with the sanitizers (build/asan). Every sanitizer
# report, also one from a program that a test started and whose exit status
# the test did not look at, lands in build/asan/rapporti/: any file there
# fails the run, and its text is shown.
set -uo pipefail
cd "$(dirname "$0")/.."
rapporti=build/asan/rapporti
rm -rf "$rapporti"
mkdir -p "$rapporti"

ctest --preset asan "$@"
stato=$?

# A file with only the table of suppressions used is no report.
mapfile -t trovati < <(grep -l -E 'ERROR|runtime error' -r "$rapporti")
if [ ${#trovati[@]} -gt 0 ]; then
  for f in "${trovati[@]}"; do
    echo "=== sanitizer report $f" >&2
    cat "$f" >&2
  done
  echo "${#trovati[@]} sanitizer report(s): the sanitized suite fails" >&2
  exit 1
fi
exit "$stato"
