#!/bin/sh
# Generates the named locales the tests use into DIR (in the build tree),
# each "name charmap" line of LIST once; an existing locale is kept.
#   gen_locales.sh DIR LIST
set -eu
dir=$1
list=$2
mkdir -p "$dir"
pids=""
while read -r name charmap; do
  case "$name" in ''|'#'*) continue ;; esac
  out="$dir/$name.$charmap"
  [ -e "$out/LC_CTYPE" ] && continue
  # Built aside and renamed, so an interrupted run leaves no half locale.
  (localedef -i "$name" -f "$charmap" "$out.tmp" && rm -rf "$out" && mv "$out.tmp" "$out") &
  pids="$pids $!"
done < "$list"
rc=0
for p in $pids; do wait "$p" || rc=1; done
exit $rc
