#!/bin/sh
# One bounded fuzz run: breve.sh NEW_INPUTS CORPUS PROGRAM [FLAGS...]
# The new inputs go to a fresh folder, so every run replays the same corpus
# and the repository's corpus is only read.
set -e
nuovi=$1 corpus=$2
shift 2
rm -rf "$nuovi"
mkdir -p "$nuovi"
exec "$@" "$nuovi" "$corpus"
