#!/usr/bin/env bash
# The whole proof of `make test`: the release suite, the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and a short bounded
# fuzz run of every target. Every suite runs even when an earlier one fails;
# the last line sums up all three, and the status is nonzero if any failed.
set -uo pipefail
cd "$(dirname "$0")/.."

riassunto=()
fallito=0

# suite NAME COMMAND...: runs one suite's tests, keeping its ctest summary.
suite() {
  local nome=$1
  shift
  local registro
  registro=$(mktemp)
  "$@" 2>&1 | tee "$registro"
  local stato=${PIPESTATUS[0]}
  local conti
  conti=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$registro" | tail -1)
  rm -f "$registro"
  if [ -n "$conti" ]; then
    local falliti=${conti%% *} totale=${conti##* }
    riassunto+=("$nome $((totale - falliti))/$totale")
  else
    riassunto+=("$nome: no tests ran")
    stato=1
  fi
  [ "$stato" -eq 0 ] || fallito=1
}

# A build that fails ends the run at once: there is nothing to test.
costruisci() {
  cmake --preset "$1" "${@:2}" && cmake --build --preset "$1" || exit 1
}

costruisci release -DPAREGGIO_TESTS=ON -DPAREGGIO_BENCH=ON
suite release ctest --preset release
costruisci asan
suite sanitized scripts/prova_sanitizzata.sh
costruisci fuzz
suite fuzz ctest --preset fuzz

esito=passed
[ "$fallito" -eq 0 ] || esito=FAILED
echo "make test: ${riassunto[*]/%/,} $esito" | sed 's/, \([a-zA-Z]*\)$/: \1/'
exit "$fallito"
