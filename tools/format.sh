#!/usr/bin/env bash
# The C++ sources' layout, by clang-format and the tree's .clang-format.
#   tools/format.sh --check [FILE...]   names every file whose layout differs,
#                                       exit 1 if any does (the format test)
#   tools/format.sh --fix [FILE...]     rewrites them in place
# Without FILEs: every C++ file git tracks under include/, src/, tests/,
# bench/ and examples/ (the public headers without an extension included).
# clang-format 14 is the reference: another version may lay out some lines
# differently, so the script prefers clang-format-14 when it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in
  --check | --fix) shift ;;
  *) echo "usage: $0 --check | --fix [FILE...]" >&2; exit 2 ;;
esac
fmt=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$fmt" ]; then
  echo "SKIPPED: no clang-format here (Debian: clang-format)" >&2
  exit 77
fi
files=()
if [ $# -gt 0 ]; then
  files=("$@")
else
  while IFS= read -r f; do files+=("$f"); done < <(
    git ls-files -- include src tests bench examples |
      grep -E '\.(h|c|cpp|tcc|inc)$|^include/[^.]*$')
fi
if [ "$mode" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "${TESSEL_JOBS:-3}" "$fmt" -i --style=file
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 32 -P "${TESSEL_JOBS:-3}" "$fmt" --dry-run --style=file 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "$bad"
  echo "$(echo "$bad" | wc -l) of ${#files[@]} file(s) differ from .clang-format: run tools/format.sh --fix" >&2
  exit 1
fi
echo "${#files[@]} file(s) formatted"
