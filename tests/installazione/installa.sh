#!/usr/bin/env bash
# `cmake --install` into a temporary prefix and, staged, under DESTDIR; the
# installed programs run from a folder that holds nothing of theirs.
# Usage: installa.sh BUILD_DIR SOURCE_DIR
build=$(realpath "$1") sorgenti=$(realpath "$2")
bin=$build/bin
source "$(dirname "$0")/comune.sh"

# controllaAlbero PREFIX: every file in its place, with its mode.
controllaAlbero() {
  local prefisso=$1 voce
  for voce in bin/pareggio:755 bin/pareggio-png:755 libexec/pareggio/pareggio-esteso:755 \
              share/pareggio/vga16.drv:644 \
              share/man/man1/pareggio.1.gz:644 share/man/man1/pareggio-png.1.gz:644 \
              share/doc/pareggio/README.md:644 share/doc/pareggio/copyright:644 \
              share/doc/pareggio/LICENSE:644 \
              share/doc/pareggio/changelog.gz:644 share/doc/pareggio/json.md:644 \
              share/doc/pareggio/esempi/README.md:644 \
              share/doc/pareggio/esempi/esempio.txt:644 \
              share/doc/pareggio/esempi/esempio.rapporto.txt:644 \
              share/doc/pareggio/esempi/venti_negativi.txt:644 \
              share/doc/pareggio/esempi/venti_negativi.rapporto.txt:644; do
    local f=$prefisso/${voce%:*} modo=${voce#*:}
    [ -f "$f" ] || fallisci "not installed: $f"
    [ "$(stat -c %a "$f")" = "$modo" ] || fallisci "$f: mode $(stat -c %a "$f"), not $modo"
  done
  cmp "$bin/vga16.drv" "$prefisso/share/pareggio/vga16.drv" || fallisci "another vga16.drv"
  if [ -f "$sorgenti/build/web/pareggio.html" ]; then
    cmp "$sorgenti/build/web/pareggio.html" "$prefisso/share/pareggio/web/pareggio.html" ||
      fallisci "the page is not installed as built"
  fi
  for p in pareggio pareggio-png; do
    zcat "$prefisso/share/man/man1/$p.1.gz" | cmp - "$sorgenti/man/$p.1" || fallisci "$p.1.gz is not man/$p.1"
  done
  # Only the package speaks to lintian.
  [ ! -e "$prefisso/share/lintian" ] || fallisci "installed $prefisso/share/lintian"
  # The user's README, whose every link leads to an installed file.
  cmp "$sorgenti/docs/utente.md" "$prefisso/share/doc/pareggio/README.md" || fallisci "README.md is not docs/utente.md"
  local doc=$prefisso/share/doc/pareggio collegamento
  while IFS= read -r collegamento; do
    [ -e "$doc/$collegamento" ] || fallisci "share/doc/pareggio links to $collegamento, not installed"
  done < <(grep -ohE '\]\([^)#]+' "$doc"/*.md "$doc"/esempi/*.md | cut -c3- | grep -v '://' || true)
}

mkdir "$tmp/altrove"

# An ordinary prefix.
prefisso=$tmp/prefisso
cmake --install "$build" --prefix "$prefisso" > "$tmp/log" || { cat "$tmp/log"; fallisci "cmake --install"; }
controllaAlbero "$prefisso"
controllaEsempi "$prefisso/bin/pareggio" "$tmp/altrove"
controllaOpzioni "$prefisso/bin/pareggio" "$tmp/altrove"
controllaPng "$prefisso/bin/pareggio-png" "$tmp/altrove"
controllaDriverGuasto "$prefisso/bin/pareggio"
controllaPagineMan "$prefisso/share/man"

# Staged under DESTDIR, as a packager does: nothing outside it, and the
# staged programs already find their driver file.
DESTDIR=$tmp/stadio cmake --install "$build" --prefix /opt/pareggio > "$tmp/log" \
  || { cat "$tmp/log"; fallisci "DESTDIR=… cmake --install"; }
[ -d /opt/pareggio ] && fallisci "DESTDIR ignored: /opt/pareggio exists"
controllaAlbero "$tmp/stadio/opt/pareggio"
controllaEsempi "$tmp/stadio/opt/pareggio/bin/pareggio" "$tmp/altrove"
controllaOpzioni "$tmp/stadio/opt/pareggio/bin/pareggio" "$tmp/altrove"

echo "installed and run: $prefisso, DESTDIR $tmp/stadio/opt/pareggio"
