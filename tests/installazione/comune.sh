# Shared by the installation scripts: a scratch folder removed at the end,
# no display (so the chart phase has no hardware and ends at once), and the
# checks of a run of an installed program.
# The caller sets: sorgenti (the source tree) and bin (the build's programs).
set -euo pipefail
unset DISPLAY WAYLAND_DISPLAY
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
esempi=(esempio venti_negativi)
# What follows the report when no chart can be shown.
coda_senza_schermo=$'Errore grafico: Graphics hardware not detected\nPremi un qualsiasi tasto per continuare:'

fallisci() {
  echo "FAIL: $*" >&2
  exit 1
}

# esegui CWD PROGRAM [ARG...] < input: runs it with no terminal in CWD;
# stdout in $tmp/out, stderr in $tmp/err, the status in $stato.
esegui() {
  local cwd=$1
  shift
  stato=0
  (cd "$cwd" && exec setsid -w "$@" > "$tmp/out" 2> "$tmp/err") || stato=$?
}

# controllaEsempi PROGRAM CWD: each example's report byte for byte, then the
# chart phase's error for a device with no screen: the driver file was found.
controllaEsempi() {
  local programma=$1 cwd=$2 e
  for e in "${esempi[@]}"; do
    esegui "$cwd" "$programma" < "$sorgenti/esempi/$e.txt"
    [ "$stato" -eq 1 ] || fallisci "$programma < $e.txt: status $stato, not 1"
    { cat "$sorgenti/esempi/$e.rapporto.txt"; printf '%s' "$coda_senza_schermo"; } > "$tmp/atteso"
    cmp "$tmp/atteso" "$tmp/out" || fallisci "$programma < $e.txt: not the report of esempi/$e.rapporto.txt"
    [ ! -s "$tmp/err" ] || fallisci "$programma < $e.txt wrote on stderr: $(cat "$tmp/err")"
  done
}

# controllaOpzioni PROGRAM CWD: with options, pareggio-esteso runs in its
# place from the installation: the report, the measures' section before the
# key prompt, then the chart phase's error once the driver file was found.
controllaOpzioni() {
  local programma=$1 cwd=$2 prompt='Premi un tasto per terminare'
  esegui "$cwd" "$programma" --banda --volume 5 < "$sorgenti/esempi/esempio.txt"
  [ "$stato" -eq 1 ] || fallisci "$programma --banda --volume 5: status $stato, $(cat "$tmp/err")"
  { sed "/^$prompt\$/d" "$sorgenti/esempi/esempio.rapporto.txt"; echo 'Misure al livello del 95%:'; } > "$tmp/atteso"
  head -n "$(wc -l < "$tmp/atteso")" "$tmp/out" | cmp - "$tmp/atteso" \
    || fallisci "$programma --banda --volume 5: not the report and the section: $(head -c 300 "$tmp/out")"
  [ "$(tail -c "$((${#prompt} + 1 + ${#coda_senza_schermo}))" "$tmp/out")" = "$prompt"$'\n'"$coda_senza_schermo" ] \
    || fallisci "$programma --banda --volume 5: $(tail -c 200 "$tmp/out")"
}

# controllaPng PROGRAM CWD: the pictures of each example equal to those of
# the build tree's pareggio-png.
controllaPng() {
  local programma=$1 cwd=$2 e
  for e in "${esempi[@]}"; do
    rm -rf "$tmp/png-atteso" "$tmp/png"
    mkdir "$tmp/png-atteso" "$tmp/png"
    esegui "$tmp" "$bin/pareggio-png" "$tmp/png-atteso" < "$sorgenti/esempi/$e.txt"
    [ "$stato" -eq 0 ] || fallisci "build tree pareggio-png < $e.txt: status $stato $(cat "$tmp/err")"
    esegui "$cwd" "$programma" "$tmp/png" < "$sorgenti/esempi/$e.txt"
    [ "$stato" -eq 0 ] || fallisci "$programma < $e.txt: status $stato $(cat "$tmp/err")"
    cmp "$sorgenti/esempi/$e.rapporto.txt" "$tmp/out" || fallisci "$programma < $e.txt: not the report"
    for f in grafico1.png grafico2.png; do
      cmp "$tmp/png-atteso/$f" "$tmp/png/$f" || fallisci "$programma < $e.txt: $f differs"
    done
  done
}

# controllaDriverGuasto PROGRAM: a damaged vga16.drv in the current folder
# is the one loaded, although the installation has a good one.
controllaDriverGuasto() {
  local programma=$1
  rm -rf "$tmp/guasto"
  mkdir "$tmp/guasto"
  head -c 68 /dev/zero > "$tmp/guasto/vga16.drv"
  esegui "$tmp/guasto" "$programma" < "$sorgenti/esempi/esempio.txt"
  [ "$stato" -eq 1 ] || fallisci "damaged driver: status $stato"
  { cat "$sorgenti/esempi/esempio.rapporto.txt"
    printf 'Errore grafico: Invalid device driver file (vga16.drv)\nPremi un qualsiasi tasto per continuare:'
  } > "$tmp/atteso"
  cmp "$tmp/atteso" "$tmp/out" || fallisci "damaged driver in the current folder: $(tail -c 120 "$tmp/out")"
}

# controllaPagineMan MANDIR: both pages found by man in that folder and
# rendered without a warning.
controllaPagineMan() {
  local cartella=$1 p
  for p in pareggio pareggio-png; do
    man --manpath="$cartella" -w "$p" > /dev/null || fallisci "man does not find $p in $cartella"
    local avvisi
    avvisi=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$cartella/man1/$p.1.gz" 2>&1 > /dev/null)
    [ -z "$avvisi" ] || fallisci "man page $p: $avvisi"
  done
}
