#!/usr/bin/env bash
# What `make test` and `make check` print (scripts/prove.sh), with cmake and
# ctest replaced by stand-ins that print what the real ones print: one line
# per suite, the whole output in the log named on the first line, and at the
# end the failing tests, the command that reruns one, and the summary line
# whose form CI reads. Run with no terminal, as CI runs it.
# Usage: prove_quiete.sh SOURCE_DIR
sorgenti=$(realpath "$1")
bin=$sorgenti/build/release/bin  # for comune.sh
source "$(dirname "$0")/comune.sh"

albero=$tmp/albero finti=$tmp/finti
mkdir -p "$albero/scripts" "$finti"
cp "$sorgenti/scripts/prove.sh" "$sorgenti/scripts/prova_sanitizzata.sh" "$albero/scripts/"

# cmake: a configure and a build of three steps.
cat > "$finti/cmake" <<'FINTO'
#!/usr/bin/env bash
case $1 in
  --preset) echo "-- Configuring done"; echo "-- Build files have been written to: build/$2" ;;
  --build) for i in 1 2 3; do echo "[$i/3] Building CXX object passo$i.o"; done ;;
esac
FINTO
# ctest --preset P: passes all, unless FALLISCE names P; then two of its
# tests fail, one of them parameterized, as ctest reports them.
cat > "$finti/ctest" <<'FINTO'
#!/usr/bin/env bash
preset=$2
printf '      Start  1: Primo.Caso\n1/3 Test #1: Primo.Caso ..........................   Passed    0.01 sec\n'
if [ "$preset" = "${FALLISCE:-}" ]; then
  printf '2/3 Test #2: Secondo.Caso .........................***Failed    0.02 sec\n'
  printf '3/3 Test #3: Terzo/Param.Caso/Uno  # GetParam() = Uno ...***Timeout  10.00 sec\n'
  printf '\n33%% tests passed, 2 tests failed out of 3\n\nTotal Test time (real) =   0.05 sec\n\n'
  printf 'The following tests FAILED:\n\t  2 - Secondo.Caso (Failed)\n\t  3 - Terzo/Param.Caso/Uno  # GetParam() = Uno (Timeout)\n'
  echo "Errors while running CTest"
  exit 8
fi
printf '2/3 Test #2: Secondo.Caso .........................   Passed    0.02 sec\n'
printf '3/3 Test #3: Terzo/Param.Caso/Uno  # GetParam() = Uno ...   Passed    0.01 sec\n'
printf '\n100%% tests passed, 0 tests failed out of 3\n'
FINTO
chmod +x "$finti/cmake" "$finti/ctest"

# prove WHAT [FALLISCE]: runs scripts/prove.sh WHAT in the tree, with no
# terminal; its output in $tmp/out, its status in $stato.
prove() {
  stato=0
  (cd "$albero" && PATH=$finti:$PATH FALLISCE=${2:-} exec setsid -w bash scripts/prove.sh "$1" \
    > "$tmp/out" 2>&1 < /dev/null) || stato=$?
}

# atteso TEXT: the whole output must be TEXT, each time taken written T.
atteso() {
  sed -E 's/\(([0-9]+ min )?[0-9]+ s\)/(T)/' "$tmp/out" > "$tmp/visto"
  printf '%s\n' "$1" | diff -u - "$tmp/visto" || fallisci "scripts/prove.sh printed otherwise (above)"
}

prove test
[ "$stato" -eq 0 ] || fallisci "every suite passed, status $stato"
atteso "make test: the whole output goes to build/make-test.log
release: 3/3 passed (T)
sanitized: 3/3 passed (T)
fuzz: 3/3 passed (T)
web: 3/3 passed (T)
make test: release 3/3, sanitized 3/3, fuzz 3/3, web 3/3: passed"
grep -q '^\[3/3\] Building CXX object passo3.o$' "$albero/build/make-test.log" || fallisci "the build is not in the log"
grep -q 'Test #3: Terzo/Param.Caso/Uno' "$albero/build/make-test.log" || fallisci "the suite is not in the log"

prove test asan
[ "$stato" -eq 1 ] || fallisci "a suite failed, status $stato"
atteso "make test: the whole output goes to build/make-test.log
release: 3/3 passed (T)
sanitized: 2 of 3 FAILED (T)
fuzz: 3/3 passed (T)
web: 3/3 passed (T)

Failed:
  sanitized: Secondo.Caso
  sanitized: Terzo/Param.Caso/Uno
Rerun one, with its output: scripts/prova_sanitizzata.sh -R 'Secondo.Caso'
The whole output: build/make-test.log
make test: release 3/3, sanitized 1/3, fuzz 3/3, web 3/3: FAILED"

prove check release
[ "$stato" -eq 1 ] || fallisci "make check failed, status $stato"
atteso "make check: the whole output goes to build/make-check.log
release: 2 of 3 FAILED (T)

Failed:
  release: Secondo.Caso
  release: Terzo/Param.Caso/Uno
Rerun one, with its output: ctest --preset release -R 'Secondo.Caso'
The whole output: build/make-check.log
make check: release 1/3: FAILED"

# A build that fails ends the run, with its last lines.
printf '#!/usr/bin/env bash\necho "[1/3] Building CXX object rotto.o"; echo "rotto.cpp:1: error: expected ;"; exit 1\n' \
  > "$finti/cmake"
prove test
[ "$stato" -eq 1 ] || fallisci "a failed build, status $stato"
grep -q '^  rotto.cpp:1: error: expected ;$' "$tmp/out" || fallisci "the build's error is not shown: $(cat "$tmp/out")"
[ "$(tail -n 1 "$tmp/out")" = "make test: FAILED (the release build)" ] || fallisci "last line: $(tail -n 1 "$tmp/out")"
echo "make test and make check print what they should"
