#!/usr/bin/env bash
# Searchers: this library's plain searcher and string_view::find against
# the LLVM C++ library's (clang++ -stdlib=libc++), built from the same
# source and run side by side; the Boyer-Moore and Boyer-Moore-Horspool
# searchers, which that library (version 14) lacks, are listed after the
# ratios with this library's figures alone. Native only: the baseline is
# not installed for the cross target.
#   bench/functional/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-functional, 200, 5). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options functional 200 5 "$@"
need_library
need_baseline
src="$top/bench/functional/searchers_bench.cpp"
ours "$src" "$out/ours" -DBENCH_BM_SEARCHERS
baseline "$src" "$out/baseline"
alternate "$runs" "$iters" ours baseline
table ours baseline
echo
table ours
