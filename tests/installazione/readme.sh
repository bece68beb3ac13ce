#!/usr/bin/env bash
# Every command in the README's ```sh blocks, run on a fresh copy of the
# tree as a newcomer would type it. Each command must match a row of the
# table below, which says how it is checked without touching this machine
# outside a scratch folder: the install commands go under a scratch DESTDIR
# or HOME and are removed again by the uninstall commands, the package is
# unpacked rather than installed, the commands that run for minutes (the
# test and benchmark suites, which hold this test) are only resolved by make
# (-n), and ctest lists, in the tree this test runs from (configured with
# the tests), the tests it would run. A README command with no row fails the
# test, so a new one gets a check with it.
# Usage: readme.sh SOURCE_DIR
sorgenti=$(realpath "$1")
bin=$sorgenti/build/release/bin  # for comune.sh; the copy builds its own
source "$(dirname "$0")/comune.sh"

copia=$tmp/copia
mkdir "$copia"
(cd "$sorgenti" && git ls-files -z | xargs -0 cp --parents -t "$copia")

# The commands, one per line, comments and prompts dropped.
awk '/^```sh/ { dentro = 1; next } /^```/ { dentro = 0 } dentro' "$sorgenti/README.md" |
  sed -e 's/[[:space:]]#.*$//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d' > "$tmp/comandi"
[ -s "$tmp/comandi" ] || fallisci "no \`\`\`sh block in README.md"

# corre COMMAND: runs it in the copy with no terminal and the worked example
# on standard input; its output in $tmp/out, its status in $stato.
corre() {
  stato=0
  (cd "$copia" && exec setsid -w bash -c "$1" < esempi/esempio.txt > "$tmp/out" 2>&1) || stato=$?
}

# vuota FOLDER COMMAND: no file is left under FOLDER.
vuota() {
  local rimasti
  rimasti=$(find "$1" ! -type d)
  [ -z "$rimasti" ] || fallisci "$2 left: $rimasti"
}

haIlRapporto() {
  grep -qF -- "$(tail -n 1 "$copia/esempi/esempio.rapporto.txt")" "$tmp/out" ||
    fallisci "$1: no report in its output: $(tail -c 400 "$tmp/out")"
}

while IFS= read -r comando; do
  echo "README: $comando"
  case "$comando" in
    "make run")
      # No terminal and no display: the report, then the chart phase's error.
      corre "make run"
      haIlRapporto "$comando" ;;
    "make test" | "make check" | "make bench" | "make fuzz"* | "make web")
      corre "make -n ${comando#make }"
      [ "$stato" -eq 0 ] || fallisci "$comando: $(tail -c 400 "$tmp/out")" ;;
    "build/release/bin/pareggio" | "build/release/bin/pareggio < esempi/"*)
      corre "$comando"
      haIlRapporto "$comando" ;;
    "build/release/bin/pareggio --banda "*)
      corre "$comando"
      haIlRapporto "$comando"
      grep -q '^Misure al livello del 95%:$' "$tmp/out" || fallisci "$comando: no measures" ;;
    "build/release/bin/pareggio --help" | "build/release/bin/pareggio --version")
      corre "$comando"
      [ "$stato" -eq 0 ] || fallisci "$comando: status $stato" ;;
    "build/release/bin/pareggio-png "*)
      mkdir -p "$tmp/figure"
      corre "${comando//\/tmp/$tmp/figure}"
      [ "$stato" -eq 0 ] || fallisci "$comando: status $stato: $(tail -c 400 "$tmp/out")"
      [ -s "$tmp/figure/grafico1.png" ] || [ -s "$tmp/figure/grafico1.svg" ] ||
        fallisci "$comando: no picture" ;;
    "python3 -m http.server -d build/web")
      # On a free port, for a moment: the server starts and serves the folder.
      corre "timeout 3 $comando 0"
      [ "$stato" -eq 124 ] && grep -q "Serving HTTP" "$tmp/out" || fallisci "$comando: $(tail -c 400 "$tmp/out")" ;;
    "make install")
      corre "make install DESTDIR=$tmp/radice"
      [ "$stato" -eq 0 ] || fallisci "$comando: status $stato: $(tail -c 400 "$tmp/out")"
      [ -x "$tmp/radice/usr/local/bin/pareggio" ] || fallisci "$comando: $(tail -c 400 "$tmp/out")" ;;
    "make install PREFIX=\$HOME/.local")
      mkdir -p "$tmp/casa"
      corre "HOME=$tmp/casa; $comando"
      [ "$stato" -eq 0 ] || fallisci "$comando: status $stato: $(tail -c 400 "$tmp/out")"
      [ -x "$tmp/casa/.local/bin/pareggio" ] || fallisci "$comando: $(tail -c 400 "$tmp/out")"
      (cd "$tmp" && setsid -w "$tmp/casa/.local/bin/pareggio" < "$copia/esempi/esempio.txt" > "$tmp/out" 2>&1) || true
      haIlRapporto "the program installed by $comando" ;;
    "make install DESTDIR=/tmp/stage")
      corre "make install DESTDIR=$tmp/stage"
      [ "$stato" -eq 0 ] || fallisci "$comando: status $stato: $(tail -c 400 "$tmp/out")"
      [ -x "$tmp/stage/usr/local/bin/pareggio" ] || fallisci "$comando: $(tail -c 400 "$tmp/out")" ;;
    "make uninstall")
      # What the "make install" row put into its scratch root.
      [ -x "$tmp/radice/usr/local/bin/pareggio" ] || fallisci "$comando: nothing installed before it"
      corre "make uninstall DESTDIR=$tmp/radice"
      [ "$stato" -eq 0 ] || fallisci "$comando: $(tail -c 400 "$tmp/out")"
      vuota "$tmp/radice" "$comando"
      [ ! -e "$tmp/radice/usr/local/share/pareggio" ] || fallisci "$comando left share/pareggio" ;;
    "make uninstall PREFIX=\$HOME/.local")
      [ -x "$tmp/casa/.local/bin/pareggio" ] || fallisci "$comando: nothing installed before it"
      corre "HOME=$tmp/casa; $comando"
      [ "$stato" -eq 0 ] || fallisci "$comando: $(tail -c 400 "$tmp/out")"
      vuota "$tmp/casa/.local" "$comando" ;;
    "ctest --preset release "*)
      (cd "$sorgenti" && $comando -N > "$tmp/out" 2>&1) || fallisci "$comando: $(tail -c 400 "$tmp/out")"
      grep -Eq '^Total Tests: [1-9]' "$tmp/out" || fallisci "$comando finds no test: $(tail -c 400 "$tmp/out")" ;;
    "make deb && dpkg -i build/release/pareggio_"* | "make deb && sudo dpkg -i build/release/pareggio_"*)
      # Unpacked into a scratch root instead of installed into this system.
      corre "make deb && dpkg-deb -I build/release/pareggio_*.deb && dpkg -x build/release/pareggio_*.deb $tmp/deb"
      [ "$stato" -eq 0 ] || fallisci "$comando: $(tail -c 400 "$tmp/out")"
      (cd "$tmp" && setsid -w "$tmp/deb/usr/bin/pareggio" < "$copia/esempi/esempio.txt" > "$tmp/out" 2>&1) || true
      haIlRapporto "the packaged program" ;;
    *)
      fallisci "a README command without a check in $(basename "$0"): $comando" ;;
  esac
done < "$tmp/comandi"
echo "every README command works on a fresh copy"
