#!/usr/bin/env bash
# Each man page as man renders it, with groff's warnings on: any warning
# fails. Usage: pagine_man.sh PAGE...
set -euo pipefail
stato=0
for pagina in "$@"; do
  avvisi=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$pagina" 2>&1 > /dev/null)
  avvisi+=$(groff -ww -man -z "$pagina" 2>&1)
  if [ -n "$avvisi" ]; then
    echo "FAIL: $pagina:" >&2
    echo "$avvisi" >&2
    stato=1
  fi
done
exit $stato
