#!/usr/bin/env bash
# Facet lookup, ctype<char>, locale combination and locale-comparator sort
# costs: this library against the LLVM C++ library (clang++ -stdlib=libc++),
# built from the same source and run side by side. Native only: the
# baseline is not installed for the cross target. The combined locale is
# de_DE.UTF-8, generated into the output directory where localedef can,
# else C.UTF-8.
#   bench/locale/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-locale, 10000000, 5). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options locale 10000000 5 "$@"
need_library
need_baseline
src="$top/bench/locale/locale_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline"
if localedef -i de_DE -f UTF-8 "$out/locales/de_DE.UTF-8" >/dev/null 2>&1 ||
   [ -d "$out/locales/de_DE.UTF-8" ]; then
  export LOCPATH="$out/locales"
  args=(de_DE.UTF-8)
fi
alternate "$runs" "$iters" ours baseline
table ours baseline
