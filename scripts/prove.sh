#!/usr/bin/env bash
# The proof of `make test`: the release suite, the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, a short bounded fuzz run
# of every target, and the page (in WebAssembly against the release
# programs, and in headless browsers); `make check` (scripts/prove.sh check) runs the
# release suite alone. Every suite runs even when an earlier one fails.
#
# What the builds and the suites print goes to one log under build/, named
# on the first line; the terminal gets one line per suite (kept up to date
# while it runs when it is a terminal), then the failing tests and how to
# rerun one, and last the line that sums up every suite. The status is
# nonzero if any suite failed.
# Usage: scripts/prove.sh [test|check]
set -uo pipefail
cd "$(dirname "$0")/.."

nome=${1:-test}
case $nome in
  test) suite_scelte=(release sanitized fuzz web) ;;
  check) suite_scelte=(release) ;;
  *) echo "usage: $0 [test|check]" >&2; exit 2 ;;
esac
mkdir -p build
registro=build/make-$nome.log
: > "$registro"
echo "make $nome: the whole output goes to $registro"

terminale=false
[ -t 1 ] && terminale=true
riassunto=()
falliti=()  # "SUITE<TAB>TEST"
fallito=0

# durata SECONDS: "48 s", "3 min 12 s".
durata() {
  local s=$1
  if [ "$s" -lt 60 ]; then echo "$s s"; else echo "$((s / 60)) min $((s % 60)) s"; fi
}

# segui LABEL: copies standard input into the log and, on a terminal, keeps
# LABEL's line showing how far the build or the suite has come.
segui() {
  local etichetta=$1 riga
  while IFS= read -r riga; do
    printf '%s\n' "$riga" >> "$registro"
    $terminale || continue
    if [[ $riga =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\r\033[K%s: building %s/%s' "$etichetta" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    elif [[ $riga =~ ^\ *([0-9]+)/([0-9]+)\ Test ]]; then
      printf '\r\033[K%s: testing %s/%s' "$etichetta" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
  done
}

# riga LABEL TEXT: LABEL's line, finished.
riga() {
  if $terminale; then printf '\r\033[K%s: %s\n' "$1" "$2"; else printf '%s\n' "$2"; fi
}

# costruisci LABEL PRESET [CMAKE_ARGS...]: configures and builds; a build
# that fails ends the run at once, since there is nothing to test.
costruisci() {
  local etichetta=$1 preset=$2
  shift 2
  inizio=$SECONDS
  if $terminale; then printf '%s: configuring' "$etichetta"; else printf '%s: ' "$etichetta"; fi
  echo "=== $etichetta: cmake --preset $preset $*" >> "$registro"
  { cmake --preset "$preset" "$@" && cmake --build --preset "$preset"; } 2>&1 | segui "$etichetta"
  if [ "${PIPESTATUS[0]}" -ne 0 ]; then
    riga "$etichetta" "the $preset build failed; its last lines (all of them in $registro):"
    tail -n 30 "$registro" | sed 's/^/  /'
    echo "make $nome: FAILED (the $preset build)"
    exit 1
  fi
}

# suite LABEL RERUN COMMAND...: runs one suite, keeps its counts and the
# names of its failing tests; RERUN is the command that runs one of them.
# Its time counts from the start of its build.
declare -A rilancio
suite() {
  local etichetta=$1
  rilancio[$etichetta]=$2
  shift 2
  local parte
  parte=$(mktemp)
  echo "=== $etichetta: $*" >> "$registro"
  "$@" 2>&1 | tee "$parte" | segui "$etichetta"
  local stato=${PIPESTATUS[0]}
  local conti
  conti=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$parte" | tail -1)
  local quanto
  quanto=$(durata $((SECONDS - inizio)))
  if [ -n "$conti" ]; then
    local n_falliti=${conti%% *} totale=${conti##* }
    riassunto+=("$etichetta $((totale - n_falliti))/$totale")
    if [ "$n_falliti" -eq 0 ] && [ "$stato" -eq 0 ]; then
      riga "$etichetta" "$totale/$totale passed ($quanto)"
    elif [ "$n_falliti" -eq 0 ]; then
      riga "$etichetta" "$totale/$totale passed, but the suite failed: $(tail -n 1 "$parte") ($quanto)"
    else
      riga "$etichetta" "$n_falliti of $totale FAILED ($quanto)"
    fi
  else
    riassunto+=("$etichetta: no tests ran")
    riga "$etichetta" "no tests ran ($quanto)"
    stato=1
  fi
  # ctest lists them after "The following tests FAILED:", one a line:
  #   "	 12 - Suite.Name  # GetParam() = ... (Failed)".
  local nome_prova
  while IFS= read -r nome_prova; do
    falliti+=("$etichetta"$'\t'"$nome_prova")
  done < <(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]\+ - \(.*\) ([A-Za-z ]*)$/\1/p' "$parte" |
           sed 's/  # GetParam.*$//')
  rm -f "$parte"
  [ "$stato" -eq 0 ] || fallito=1
}

for s in "${suite_scelte[@]}"; do
  case $s in
    release)
      costruisci release release -DPAREGGIO_TESTS=ON -DPAREGGIO_BENCH=ON
      suite release "ctest --preset release -R" ctest --preset release ;;
    sanitized)
      costruisci sanitized asan
      suite sanitized "scripts/prova_sanitizzata.sh -R" scripts/prova_sanitizzata.sh ;;
    fuzz)
      costruisci fuzz fuzz
      suite fuzz "ctest --preset fuzz -R" ctest --preset fuzz ;;
    web)
      costruisci web web
      suite web "ctest --preset web -R" ctest --preset web ;;
  esac
done

if [ ${#falliti[@]} -gt 0 ]; then
  echo
  echo "Failed:"
  for f in "${falliti[@]}"; do
    echo "  ${f%%$'\t'*}: ${f#*$'\t'}"
  done
  primo=${falliti[0]}
  echo "Rerun one, with its output: ${rilancio[${primo%%$'\t'*}]} '${primo#*$'\t'}'"
fi
if [ "$fallito" -ne 0 ]; then
  echo "The whole output: $registro"
fi
esito=passed
[ "$fallito" -eq 0 ] || esito=FAILED
echo "make $nome: ${riassunto[*]/%/,} $esito" | sed 's/, \([a-zA-Z]*\)$/: \1/'
exit "$fallito"
