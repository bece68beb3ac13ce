#!/usr/bin/env bash
# The build of someone who builds the programs alone, without the presets:
# a plain configure with the tests and benchmarks off must neither look for
# libpng (a find_package that is disabled fails the configure if it is
# called) nor turn warnings into errors, and must build programs that give
# the examples' reports.
# Usage: costruzione_semplice.sh SOURCE_DIR
sorgenti=$(realpath "$1")
source "$(dirname "$0")/comune.sh"
costruzione=$tmp/build
bin=$costruzione/bin

cmake -S "$sorgenti" -B "$costruzione" -DPAREGGIO_TESTS=OFF -DPAREGGIO_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON > "$tmp/configura" 2>&1 ||
  fallisci "a plain configure failed: $(tail -20 "$tmp/configura")"
! grep -q '^PNG_' "$costruzione/CMakeCache.txt" || fallisci "the configure looked for libpng"

comandi=$costruzione/compile_commands.json
grep -q -- '-Wall' "$comandi" || fallisci "no compile command with the project's warnings"
! grep -q -- '-Werror' "$comandi" || fallisci "a plain build turns warnings into errors"

cmake --build "$costruzione" --parallel --target pareggio pareggio-png driver_file > "$tmp/costruisci" 2>&1 ||
  fallisci "a plain build failed: $(tail -20 "$tmp/costruisci")"
controllaEsempi "$bin/pareggio" "$bin"
echo "a plain build without libpng and without -Werror: built and checked"
