#!/usr/bin/env bash
# What a whole run costs, side by side. Our launcher (cronometro.c) runs each
# program directly (fork, setsid, stdin from a file, exec: no shell between),
# the commands of a comparison interleaved round by round, and takes medians
# of the wall time and the peak memory from wait4.
#
# With no terminal and no display the key waits return at once and the chart
# phase ends at "Graphics hardware not detected", so a run of pareggio is its
# text phase: it is compared with a plain C program doing the same job with
# stdio as usual (semplice.c) and with the same one unbuffered (nudo.c).
# pareggio-png (the same dialogue, then both charts as PNG files) is compared
# with gnuplot (png and pngcairo terminals) and Python with numpy and
# matplotlib doing the same job.
#
# Prints the figures of each comparison, then the tables in Markdown. The
# figures are reported, never judged here: on a shared machine a median can
# move by a tenth from one run to the next, and the README says what the
# project aims at. Exit status 1 only when a run ended otherwise than its
# first or printed something else.
# Usage: bench/confronto/misura.sh [BIN_DIR]   (default build/release/bin)
# GIRI (default 150) and GIRI_GRANDE (default 40, for 32 767 points) set the
# counted rounds, RISCALDO (default 5) the warm-up rounds. SOLO=png times
# only pareggio-png against gnuplot (png terminal) and Python, and prints
# only that table.
set -euo pipefail
qui=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-build/release/bin}" && pwd)
giri=${GIRI:-150}
giriGrande=${GIRI_GRANDE:-40}
riscaldo=${RISCALDO:-5}
solo=${SOLO:-}
case $solo in '' | png) ;; *) echo "SOLO is empty or png, not '$solo'" >&2; exit 2 ;; esac
python=/usr/bin/python3  # Debian's, with Debian's numpy and matplotlib
gnuplot=/usr/bin/gnuplot
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

for p in "$bin/pareggio" "$bin/pareggio-png" "$bin/vga16.drv" "$gnuplot" "$python"; do
  [ -e "$p" ] || { echo "missing $p: build the release and run scripts/dipendenze.sh bench" >&2; exit 1; }
done
opzioni=(-O2 -std=c17 -Wall -Wextra -Wpedantic -Werror)
gcc "${opzioni[@]}" -o "$lavoro/cronometro" "$qui/cronometro.c"
gcc "${opzioni[@]}" -o "$lavoro/semplice" "$qui/semplice.c"
gcc "${opzioni[@]}" -o "$lavoro/nudo" "$qui/nudo.c"

# Every timed program starts as an installed one does, its file read from
# the disk into the page cache by the first run. A file the linker has just
# written stays cached as the linker wrote it, in pieces that make each
# page fault of an exec map less: that cost pareggio's 450 KB about 3 % of
# a short run, and no installed copy (nor a copy made by cp) pays it.
sync
for p in "$bin/pareggio" "$bin/pareggio-png" "$lavoro/semplice" "$lavoro/nudo"; do
  dd if="$p" iflag=nocache count=0 status=none
done

# A run without a window: neither a desktop display nor a terminal.
unset DISPLAY WAYLAND_DISPLAY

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

# A 640 x 480 PNG file? (width and height are bytes 16 to 23)
png640x480() {
  [ "$(od -An -tx1 -j16 -N8 "$1" 2>/dev/null | tr -d ' \n')" = 00000280000001e0 ]
}

punti=(4 20 1000 32767)
for n in "${punti[@]}"; do
  genera "$n"
  g=$giri
  [ "$n" -gt 1000 ] && g=$giriGrande
  mkdir -p "$lavoro/testo$n" "$lavoro/grafici$n" "$lavoro/png$n" "$lavoro/gp$n" "$lavoro/gc$n" "$lavoro/py$n"

  if [ -z "$solo" ]; then
    echo "== text phase and report, $n points ($g rounds)"
    "$lavoro/cronometro" -g "$g" -w "$riscaldo" -r semplice -v "$lavoro/testo$n" -t "$lavoro/testo$n.tsv" \
      :: pareggio "$lavoro/d$n.txt" "$bin" "$bin/pareggio" \
      :: semplice "$lavoro/d$n.txt" "$lavoro" "$lavoro/semplice" \
      :: nudo "$lavoro/d$n.txt" "$lavoro" "$lavoro/nudo" ||
      { echo "a run ended otherwise than its first" >&2; exit 1; }
    # The plain programs must print what pareggio prints up to its chart phase.
    v=$lavoro/testo$n
    cmp -s "$v/semplice.out" "$v/nudo.out" &&
      cmp -s -n "$(stat -c %s "$v/semplice.out")" "$v/semplice.out" "$v/pareggio.out" &&
      grep -q 'Graphics hardware not detected' "$v/pareggio.out" ||
      { echo "the plain programs' report differs from pareggio's for $n points" >&2; exit 1; }
  fi

  echo "== both charts as PNG, $n points ($g rounds)"
  cairo=(:: gnuplot-pngcairo /dev/null "$lavoro" "$gnuplot"
    -e "dati='$lavoro/p$n.dat'; prezzo=30; uscita='$lavoro/gc$n'; terminale='pngcairo'" "$qui/grafici.gp")
  [ -n "$solo" ] && cairo=()
  "$lavoro/cronometro" -g "$g" -w "$riscaldo" -r pareggio-png -v "$lavoro/grafici$n" -t "$lavoro/grafici$n.tsv" \
    :: pareggio-png "$lavoro/d$n.txt" "$bin" "$bin/pareggio-png" "$lavoro/png$n" \
    :: gnuplot-png /dev/null "$lavoro" "$gnuplot" \
         -e "dati='$lavoro/p$n.dat'; prezzo=30; uscita='$lavoro/gp$n'; terminale='png'" "$qui/grafici.gp" \
    "${cairo[@]}" \
    :: python /dev/null "$lavoro" "$python" "$qui/grafici.py" "$lavoro/p$n.dat" 30 "$lavoro/py$n" ||
    { echo "a run ended otherwise than its first" >&2; exit 1; }
  controllati=(png gp gc py)
  [ -n "$solo" ] && controllati=(png gp py)
  for d in "${controllati[@]}"; do
    for f in grafico1 grafico2; do
      png640x480 "$lavoro/$d$n/$f.png" || { echo "no 640 x 480 $d$n/$f.png" >&2; exit 1; }
    done
  done
done

# The tables.
awk -v lavoro="$lavoro" -v solo="$solo" -v punti="${punti[*]}" -v giri="$giri" -v giriGrande="$giriGrande" \
  -v carico="$(cut -d' ' -f1-3 /proc/loadavg)" -v cpu="$(nproc)" '
function leggi(file, chiave,   riga, c, i, campi) {
  while ((getline riga < file) > 0) {
    split(riga, c, "\t")
    if (c[1] == "nome") { for (i = 1; i <= 10; i++) campi[i] = c[i]; continue }
    for (i = 2; i <= 10; i++) v[chiave, c[1], campi[i]] = c[i]
  }
  close(file)
}
function ms(t) { return t >= 100 ? sprintf("%.0f ms", t) : t >= 10 ? sprintf("%.1f ms", t) : sprintf("%.2f ms", t) }
function mb(kb) { return sprintf("%.1f MB", kb / 1024) }
function volte(r) { return r >= 10 ? sprintf("%.0f×", r) : sprintf("%.1f×", r) }
BEGIN {
  n = split(punti, p, " ")
  for (i = 1; i <= n; i++) {
    if (solo == "") leggi(lavoro "/testo" p[i] ".tsv", "t" p[i])
    leggi(lavoro "/grafici" p[i] ".tsv", "g" p[i])
  }
  if (solo == "") {
  print ""
  print "Text phase and report, input from a file, no terminal (median wall time; peak memory: highest of all runs):"
  print ""
  print "| points | plain C | unbuffered C | pareggio | pareggio ÷ plain | pareggio ÷ unbuffered | pareggio peak memory |"
  print "|---:|---:|---:|---:|---:|---:|---:|"
  for (i = 1; i <= n; i++) {
    k = "t" p[i]
    sp = v[k, "semplice", "mediana_ms"]; nu = v[k, "nudo", "mediana_ms"]; pa = v[k, "pareggio", "mediana_ms"]
    rs = pa / sp; rn = pa / nu; mem = v[k, "pareggio", "picco_max_kb"]
    printf "| %s | %s | %s | %s | %.2f | %.2f | %s |\n", p[i], ms(sp), ms(nu), ms(pa), rs, rn, mb(mem)
  }
  }
  print ""
  print "Both charts as PNG files (median wall time; how many times faster pareggio-png is):"
  print ""
  print "| points | pareggio-png | gnuplot png | faster | gnuplot pngcairo | faster | Python | faster | pareggio-png peak memory |"
  print "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  for (i = 1; i <= n; i++) {
    k = "g" p[i]
    pp = v[k, "pareggio-png", "mediana_ms"]; gp = v[k, "gnuplot-png", "mediana_ms"]
    gc = v[k, "gnuplot-pngcairo", "mediana_ms"]; py = v[k, "python", "mediana_ms"]
    rg = gp / pp; rc = (gc == "") ? 0 : gc / pp; ry = py / pp; mem = v[k, "pareggio-png", "picco_max_kb"]
    printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", p[i], ms(pp), ms(gp), volte(rg),
      (gc == "") ? "—" : ms(gc), (gc == "") ? "—" : volte(rc), ms(py), volte(ry), mb(mem)
  }
  print ""
  if (solo == "") print "Peak memory, median of the runs: " \
    "pareggio " mb(v["t4", "pareggio", "picco_kb"]) "–" mb(v["t32767", "pareggio", "picco_kb"]) \
    ", plain C " mb(v["t4", "semplice", "picco_kb"]) "–" mb(v["t32767", "semplice", "picco_kb"]) \
    ", pareggio-png " mb(v["g4", "pareggio-png", "picco_kb"]) "–" mb(v["g32767", "pareggio-png", "picco_kb"]) \
    ", gnuplot " mb(v["g4", "gnuplot-png", "picco_kb"]) "–" mb(v["g32767", "gnuplot-png", "picco_kb"]) \
    ", Python " mb(v["g4", "python", "picco_kb"]) "–" mb(v["g32767", "python", "picco_kb"]) " (4 to 32 767 points)."
  print ""
  print "Method: each program started directly by our launcher (fork, setsid, standard input from a file, " \
    "exec; no shell), the commands interleaved, medians of " giri " rounds (" giriGrande " at 32 767 points) " \
    "and ratios of medians; peak memory from wait4. " cpu " CPUs, load average " carico " at the end."
}'
