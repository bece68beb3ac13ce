#!/usr/bin/env bash
# What `make install` put where, for `make uninstall`.
# Usage: scripts/installati.sh registra|rimuovi BUILD_DIR DESTDIR PREFIX
#   registra  keeps the list `cmake --install` has just written
#             (BUILD_DIR/install_manifest.txt), one list for each
#             DESTDIR and PREFIX, since every install overwrites that file;
#   rimuovi   removes the files of the list kept for DESTDIR and PREFIX, then
#             the project's own folders left empty, then the list. With no
#             list kept (a tree cleaned since), the files are those the
#             build installs, found by installing it into a scratch folder.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 registra|rimuovi BUILD_DIR DESTDIR PREFIX" >&2; exit 2; }
azione=$1 build=$2 destdir=$3 prefisso=$4
prefisso=${prefisso%/}
luogo=$destdir$prefisso
# One list for each place: its path, with every / as _.
elenco=$build/installati/${luogo//\//_}.txt

case $azione in
  registra)
    mkdir -p "$build/installati"
    cp "$build/install_manifest.txt" "$elenco"
    echo "installed into $luogo; make uninstall PREFIX=$prefisso${destdir:+ DESTDIR=$destdir} removes it" ;;
  rimuovi)
    file=()
    if [ -f "$elenco" ]; then
      mapfile -t file < "$elenco"
    elif [ -f "$build/cmake_install.cmake" ]; then
      prova=$(mktemp -d)
      trap 'rm -rf "$prova"' EXIT
      DESTDIR=$prova cmake --install "$build" --prefix "$prefisso" > /dev/null
      mapfile -t file < <(cd "$prova" && find . ! -type d | sed 's/^\.//')
    else
      echo "no list of what was installed into $luogo, and no build to tell it: run make build first" >&2
      exit 1
    fi
    tolti=0
    for f in "${file[@]}"; do
      [ -n "$f" ] || continue
      if [ -e "$destdir$f" ] || [ -L "$destdir$f" ]; then
        rm -f -- "$destdir$f"
        tolti=$((tolti + 1))
      fi
      # The folders that are the project's own (share/pareggio,
      # share/doc/pareggio, ...) go too once empty; bin and the others
      # stay, as they may have been there before.
      cartella=$(dirname -- "$f")
      while [[ ${cartella#"$prefisso"}/ == */pareggio/* ]]; do
        rmdir -- "$destdir$cartella" 2> /dev/null || break
        cartella=$(dirname -- "$cartella")
      done
    done
    rm -f "$elenco"
    echo "removed $tolti files from $luogo" ;;
  *)
    echo "usage: $0 registra|rimuovi BUILD_DIR DESTDIR PREFIX" >&2
    exit 2 ;;
esac
