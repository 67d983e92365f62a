#!/usr/bin/env bash
# Number formatting and parsing through num_put and num_get (int, long,
# double; into a counting buffer and from an in-memory one): this library
# against the LLVM C++ library (clang++ -stdlib=libc++), built from the
# same source and run side by side, with plain snprintf/strtol loops
# beside them. Native only: the baseline is not installed for the cross
# target.
#   bench/num/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-num, 10000000, 3). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options num 10000000 3 "$@"
need_library
need_baseline
src="$top/bench/num/num_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline"
clang++ -std=c++17 -O2 -DPLAIN_C -nostdinc++ -nostdlib++ "$src" -o "$out/plain_c"
alternate "$runs" "$iters" ours baseline plain_c
table ours baseline plain_c
