#!/usr/bin/env bash
# Installs the Debian packages that a build or the tests need and are missing.
# Usage: scripts/dipendenze.sh build|test|bench|web
# As root it runs apt-get; otherwise it prints the one command to run.
set -euo pipefail

# libboost-math-dev and nlohmann-json3-dev serve pareggio-png only, as
# headers; pareggio uses neither. pareggio-png is linked whole (zlib and the
# C library from their archives), so running it needs no package at all.
build=(cmake ninja-build g++ make pkg-config libsdl2-dev libsixel-dev libx11-dev zlib1g-dev
       libboost-math-dev nlohmann-json3-dev)
# The tests and the benchmarks read pictures back with libpng; binutils:
# objcopy gives the tests' copies of the programs a data folder of their own.
test=(libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
      xvfb xauth xdotool x11-apps xterm xfonts-base fonts-dejavu-core libsixel-bin
      clang libclang-rt-14-dev
      python3-statsmodels python3-scipy
      librsvg2-bin libxml2-utils w3c-sgml-lib
      lintian dpkg-dev man-db groff-base libxdamage-dev e2fsprogs util-linux
      binutils)
# The benchmarks: Google Benchmark, a private X server and its damage
# reports for the window; for whole runs, a C compiler for the launcher and
# the plain programs, and the tools a user would otherwise reach for
# (gnuplot-nox has both the png and the pngcairo terminal).
bench=(libbenchmark-dev libpng-dev xvfb libxdamage-dev gcc gnuplot-nox python3-numpy python3-matplotlib)
# The page: Emscripten and node build it, npm brings its terminal widget
# and the browsers' drivers (web/package-lock.json); its tests and its
# benchmark run in chromium and Firefox ESR.
web=(emscripten nodejs npm)
browser=(chromium firefox-esr)

case "${1:-build}" in
  build) voluti=("${build[@]}") ;;
  test) voluti=("${build[@]}" "${test[@]}" "${web[@]}" "${browser[@]}") ;;
  bench) voluti=("${build[@]}" "${bench[@]}" "${web[@]}" "${browser[@]}") ;;
  web) voluti=("${web[@]}") ;;
  *) echo "usage: $0 build|test|bench|web" >&2; exit 2 ;;
esac

mancanti=()
for p in "${voluti[@]}"; do
  # A node of another origin (with its own npm) serves as well as Debian's.
  if { [ "$p" = nodejs ] || [ "$p" = npm ]; } && command -v node >/dev/null && command -v npm >/dev/null; then
    continue
  fi
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    mancanti+=("$p")
  fi
done
if [ ${#mancanti[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${mancanti[@]}"
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${mancanti[*]}" >&2
    exit 1
  fi
fi

# The page's npm packages, exactly as the lock file pins them.
case "${1:-build}" in
  test | bench | web)
    cd "$(dirname "$0")/../web"
    if ! cmp -s package-lock.json node_modules/.installato 2>/dev/null; then
      npm ci --no-audit --no-fund
      cp package-lock.json node_modules/.installato
    fi
    ;;
esac
