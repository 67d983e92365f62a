#!/bin/sh
# Compiles the test catalog PO into DIR/de/LC_MESSAGES under each DOMAIN.
#   gen_catalogs.sh DIR PO DOMAIN...
set -eu
dir=$1/de/LC_MESSAGES
po=$2
shift 2
mkdir -p "$dir"
for d in "$@"; do
  # Built aside and renamed, so an interrupted run leaves no half catalog.
  msgfmt -o "$dir/$d.mo.tmp" "$po"
  mv "$dir/$d.mo.tmp" "$dir/$d.mo"
done
