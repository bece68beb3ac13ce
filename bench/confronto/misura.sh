#!/usr/bin/env bash
# What a whole run costs. Times the release programs on dialogues of 4, 20
# and 32 767 points with no terminal (setsid, stdin from a file, so the key
# waits return at once and the chart phase ends at "Graphics hardware not
# detected"): pareggio against a bare C program doing the same text phase,
# and pareggio-png (text phase and both charts as PNG) against gnuplot and
# Python with numpy and matplotlib doing the same job. Prints the ratios,
# the targets they are held to, and the peak memory.
# Usage: bench/confronto/misura.sh [BIN_DIR]   (default build/release/bin)
set -euo pipefail
qui=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-build/release/bin}" && pwd)
python=/usr/bin/python3  # Debian's, with Debian's numpy and matplotlib
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

for p in pareggio pareggio-png vga16.drv; do
  [ -e "$bin/$p" ] || { echo "missing $bin/$p: build the release first" >&2; exit 1; }
done
gcc -O2 -std=c17 -Wall -Wextra -Werror -o "$lavoro/nudo" "$qui/nudo.c"

# A dialogue of n points on y = 20x + 30 with a little scatter, price 30;
# 4 points are the worked example. Also the points alone, for gnuplot and
# Python.
genera() {
  awk -v n="$1" -v dialogo="$lavoro/d$1.txt" -v punti="$lavoro/p$1.dat" 'BEGIN {
    for (i = 0; i < n; i++) {
      x = (n == 4) ? i + 1 : i % 100 + 1
      y = 20 * x + 30 + ((n == 4) ? 0 : (i * 37) % 11 - 5)
      printf "%d\n%d\n%d\n", x, y, (i < n - 1) >> dialogo
      printf "%d %d\n", x, y >> punti
    }
    print 30 >> dialogo
  }'
}
mis=(4 20 32767)
for n in "${mis[@]}"; do genera "$n"; mkdir -p "$lavoro/png$n" "$lavoro/gp$n" "$lavoro/py$n"; done

# The bare program must print what pareggio prints up to its chart phase.
for n in "${mis[@]}"; do
  (cd "$bin" && setsid -w ./pareggio <"$lavoro/d$n.txt" >"$lavoro/r$n.txt" 2>/dev/null) || true
  setsid -w "$lavoro/nudo" <"$lavoro/d$n.txt" >"$lavoro/n$n.txt"
  cmp -s -n "$(stat -c %s "$lavoro/n$n.txt")" "$lavoro/n$n.txt" "$lavoro/r$n.txt" ||
    { echo "the bare program's report differs from pareggio's for $n points" >&2; exit 1; }
done

# pareggio ends with status 1 here: no screen for the charts.
veloce=(-i --warmup 5 --min-runs 40 --shell sh --style basic)
lento=(-i --warmup 1 --min-runs 10 --shell sh --style basic)
for n in "${mis[@]}"; do
  echo "== text phase and report, $n points"
  hyperfine "${veloce[@]}" --export-json "$lavoro/testo$n.json" \
    -n pareggio "cd '$bin' && setsid -w ./pareggio <'$lavoro/d$n.txt' >/dev/null 2>&1" \
    -n nudo "setsid -w '$lavoro/nudo' <'$lavoro/d$n.txt' >/dev/null 2>&1"
  echo "== both charts as PNG, $n points"
  hyperfine "${lento[@]}" --export-json "$lavoro/grafici$n.json" \
    -n pareggio-png "cd '$bin' && setsid -w ./pareggio-png '$lavoro/png$n' <'$lavoro/d$n.txt' >/dev/null 2>&1" \
    -n gnuplot "gnuplot -e \"dati='$lavoro/p$n.dat'; prezzo=30; uscita='$lavoro/gp$n'\" '$qui/grafici.gp' >/dev/null 2>&1" \
    -n python "$python '$qui/grafici.py' '$lavoro/p$n.dat' 30 '$lavoro/py$n' >/dev/null 2>&1"
done

# Peak resident memory in kB, of the program alone (time runs inside setsid).
picco() { (cd "$bin" && setsid -w /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1) || true; }
for n in "${mis[@]}"; do
  echo "$n $(picco ./pareggio <"$lavoro/d$n.txt") $(picco ./pareggio-png "$lavoro/png$n" <"$lavoro/d$n.txt") $(setsid -w /usr/bin/time -f %M "$lavoro/nudo" <"$lavoro/d$n.txt" 2>&1 >/dev/null | tail -n 1)"
done >"$lavoro/memoria.txt"

"$python" - "$lavoro" "${mis[@]}" <<'EOF'
import json, sys
lavoro, mis = sys.argv[1], sys.argv[2:]
def medie(nome):
    r = json.load(open(f"{lavoro}/{nome}.json"))["results"]
    return {x["command"]: x["mean"] for x in r}
esiti = []
def verifica(cosa, valore, bersaglio, ok):
    esiti.append(ok)
    print(f"  {cosa:<44} {valore:>10}   target {bersaglio:<8} {'ok' if ok else 'MISSED'}")
print("\nWhole runs (mean wall time)")
print(f"  {'points':>6} {'pareggio':>10} {'bare C':>10} {'ratio':>6} {'pareggio-png':>13} {'gnuplot':>10} {'python':>10}")
for n in mis:
    t, g = medie(f"testo{n}"), medie(f"grafici{n}")
    print(f"  {n:>6} {t['pareggio']*1e3:>8.2f}ms {t['nudo']*1e3:>8.2f}ms {t['pareggio']/t['nudo']:>6.2f}"
          f" {g['pareggio-png']*1e3:>11.2f}ms {g['gnuplot']*1e3:>8.1f}ms {g['python']*1e3:>8.1f}ms")
t20, g20, t32 = medie("testo20"), medie("grafici20"), medie("testo32767")
print("\nTargets")
r = t20["pareggio"] / t20["nudo"]
verifica("text phase, 20 points: pareggio / bare C", f"{r:.2f}x", "<= 1.5x", r <= 1.5)
r = t32["pareggio"] / t32["nudo"]
verifica("text phase, 32767 points: pareggio / bare C", f"{r:.2f}x", "<= 2x", r <= 2)
r = g20["gnuplot"] / g20["pareggio-png"]
verifica("both charts, 20 points: gnuplot / pareggio-png", f"{r:.1f}x", ">= 10x", r >= 10)
r = g20["python"] / g20["pareggio-png"]
verifica("both charts, 20 points: python / pareggio-png", f"{r:.1f}x", ">= 100x", r >= 100)
print("\nPeak memory (maximum resident set)")
print(f"  {'points':>6} {'pareggio':>10} {'pareggio-png':>13} {'bare C':>10}")
for riga in open(f"{lavoro}/memoria.txt"):
    n, p, png, nudo = riga.split()
    print(f"  {n:>6} {int(p)/1024:>8.1f}MB {int(png)/1024:>11.1f}MB {int(nudo)/1024:>8.1f}MB")
    verifica(f"peak memory, {n} points, pareggio", f"{int(p)/1024:.1f}MB", "< 10MB", int(p) < 10 * 1024)
    verifica(f"peak memory, {n} points, pareggio-png", f"{int(png)/1024:.1f}MB", "< 10MB", int(png) < 10 * 1024)
sys.exit(0 if all(esiti) else 1)
EOF
