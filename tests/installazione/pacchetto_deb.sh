#!/usr/bin/env bash
# The Debian package made by CPack from the build: its control fields and
# contents, its programs run from a scratch root, and lintian without errors.
# Usage: pacchetto_deb.sh BUILD_DIR SOURCE_DIR VERSION
build=$(realpath "$1") sorgenti=$(realpath "$2") versione=$3
bin=$build/bin
source "$(dirname "$0")/comune.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pacchetto" > "$tmp/log" 2>&1 \
  || { cat "$tmp/log"; fallisci "cpack -G DEB"; }
deb=$(echo "$tmp"/pacchetto/pareggio_"$versione"_*.deb)
[ -f "$deb" ] || fallisci "no pareggio_${versione}_ARCH.deb: $(ls "$tmp/pacchetto")"

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = pareggio ] || fallisci "Package: $(campo Package)"
[ "$(campo Version)" = "$versione" ] || fallisci "Version: $(campo Version)"
[ "$(campo Architecture)" = "$(dpkg --print-architecture)" ] || fallisci "Architecture: $(campo Architecture)"
[[ ", $(campo Depends)," == *", libc6 "* ]] || fallisci "Depends lacks libc6: $(campo Depends)"
[ "$(campo Recommends)" = "libsdl2-2.0-0, libsixel1, libx11-6" ] \
  || fallisci "Recommends: $(campo Recommends)"
dpkg-deb -I "$deb" > "$tmp/info"
grep -q ' md5sums$' "$tmp/info" || grep -q ' md5sums ' "$tmp/info" || fallisci "no md5sums: $(cat "$tmp/info")"

# The contents: only the package's files, owned by root, with their modes.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort > "$tmp/contenuto"
sort > "$tmp/contenuto-atteso" <<'ELENCO'
-rw-r--r-- root/root ./usr/share/doc/pareggio/LICENSE
-rw-r--r-- root/root ./usr/share/doc/pareggio/README.md
-rw-r--r-- root/root ./usr/share/doc/pareggio/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/pareggio/copyright
-rw-r--r-- root/root ./usr/share/doc/pareggio/esempi/README.md
-rw-r--r-- root/root ./usr/share/doc/pareggio/esempi/esempio.rapporto.txt
-rw-r--r-- root/root ./usr/share/doc/pareggio/esempi/esempio.txt
-rw-r--r-- root/root ./usr/share/doc/pareggio/esempi/venti_negativi.rapporto.txt
-rw-r--r-- root/root ./usr/share/doc/pareggio/esempi/venti_negativi.txt
-rw-r--r-- root/root ./usr/share/doc/pareggio/json.md
-rw-r--r-- root/root ./usr/share/lintian/overrides/pareggio
-rw-r--r-- root/root ./usr/share/man/man1/pareggio-png.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/pareggio.1.gz
-rw-r--r-- root/root ./usr/share/pareggio/vga16.drv
-rwxr-xr-x root/root ./usr/bin/pareggio
-rwxr-xr-x root/root ./usr/bin/pareggio-png
-rwxr-xr-x root/root ./usr/libexec/pareggio/pareggio-esteso
ELENCO
# The page goes in the package when it has been built.
if [ -f "$sorgenti/build/web/pareggio.html" ]; then
  echo "-rw-r--r-- root/root ./usr/share/pareggio/web/pareggio.html" >> "$tmp/contenuto-atteso"
  sort -o "$tmp/contenuto-atteso" "$tmp/contenuto-atteso"
fi
diff "$tmp/contenuto-atteso" "$tmp/contenuto" || fallisci "the package's contents"

# Unpacked into a scratch root and run from elsewhere: the programs find
# the driver file in the package's data folder.
dpkg -x "$deb" "$tmp/radice"
mkdir "$tmp/altrove"
for p in bin/pareggio bin/pareggio-png libexec/pareggio/pareggio-esteso; do
  ! readelf -S "$tmp/radice/usr/$p" | grep -q '\.symtab' || fallisci "$p is not stripped"
done
# pareggio loads the C library alone (and the loader that maps it).
necessari=$(readelf -d "$tmp/radice/usr/bin/pareggio" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
  grep -v -e '^libc\.so\.' -e '^ld-linux' || true)
[ -z "$necessari" ] || fallisci "pareggio loads more than the C library: $necessari"
# pareggio's options are run by pareggio-esteso, found from pareggio's folder.
(cd "$tmp/altrove" && setsid -w "$tmp/radice/usr/bin/pareggio" --volume 5 < "$sorgenti/esempi/esempio.txt" > "$tmp/misure" 2>&1) || true
grep -q '^Misure al livello del 95%:$' "$tmp/misure" || fallisci "pareggio --volume: $(tail -c 300 "$tmp/misure")"
# pareggio-png is linked whole: no loader, nothing to load, still placed
# anywhere in memory.
! readelf -l "$tmp/radice/usr/bin/pareggio-png" | grep -q INTERP || fallisci "pareggio-png has a loader"
readelf -h "$tmp/radice/usr/bin/pareggio-png" | grep -q 'DYN (' || fallisci "pareggio-png is not position-independent"
controllaEsempi "$tmp/radice/usr/bin/pareggio" "$tmp/altrove"
controllaPng "$tmp/radice/usr/bin/pareggio-png" "$tmp/altrove"
controllaDriverGuasto "$tmp/radice/usr/bin/pareggio"
controllaPagineMan "$tmp/radice/usr/share/man"

# lintian: errors fail (its status 1); warnings are shown.
stato=0
lintian --tag-display-limit 0 "$deb" > "$tmp/lintian" 2> "$tmp/lintian-err" || stato=$?
cat "$tmp/lintian"
[ "$stato" -ne 1 ] || fallisci "lintian reports errors"
[ "$stato" -eq 0 ] || fallisci "lintian did not run (status $stato): $(cat "$tmp/lintian-err")"
echo "package $(basename "$deb") checked"
