#!/usr/bin/env bash
# A long fuzz run (make fuzz): every target of build/fuzz for SECONDI
# seconds, all at once. Each grows a working corpus in build/fuzz/lungo/<target>,
# seeded from tests/fuzz/corpus/<target>; a crash is written to
# build/fuzz/lungo/artefatti/. Copy a crash into the target's corpus folder
# and it is replayed by every `make test` from then on.
# Usage: scripts/fuzz_lungo.sh [SECONDI]
set -uo pipefail
cd "$(dirname "$0")/.."
secondi=${1:-600}
build=${FUZZ_BUILD:-build/fuzz}
lungo=$build/lungo
mkdir -p "$lungo/artefatti"

declare -A pid
for sorgente in tests/fuzz/*.cpp; do
  t=$(basename "$sorgente" .cpp)
  extra=()
  # The dialogue forks a child per input: no RSS-watching thread.
  [ "$t" = dialogo ] && extra=(-rss_limit_mb=0)
  mkdir -p "$lungo/$t"
  echo "fuzzing $t for ${secondi}s (log: $lungo/$t.log)"
  "$build"/bin/fuzz_"$t" -max_total_time="$secondi" -max_len=4096 -timeout=30 \
    -print_final_stats=1 "${extra[@]}" -artifact_prefix="$lungo/artefatti/$t-" \
    "$lungo/$t" "tests/fuzz/corpus/$t" >"$lungo/$t.log" 2>&1 &
  pid[$t]=$!
done

esito=0
for t in "${!pid[@]}"; do
  if wait "${pid[$t]}"; then
    echo "$t: $(grep -h 'stat::number_of_executed_units' "$lungo/$t.log" | awk '{print $2}') runs, no failure"
  else
    echo "$t: FAILED, see $lungo/$t.log" >&2
    esito=1
  fi
done
shopt -s nullglob
for f in "$lungo"/artefatti/*; do echo "crash input: $f" >&2; done
exit $esito
