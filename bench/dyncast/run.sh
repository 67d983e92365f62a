#!/usr/bin/env bash
# dynamic_cast, contended first initialisation of statics and thread_local
# destructors: this library against the LLVM C++ library (clang++
# -stdlib=libc++, libc++abi), built from the same source and run side by
# side. Native only: the baseline is not installed for the cross target.
#   bench/dyncast/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-dyncast, 2000000, 5). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options dyncast 2000000 5 "$@"
need_library
need_baseline
src="$top/bench/dyncast/dyncast_bench.cpp"
ours "$src" "$out/ours" -lpthread
baseline "$src" "$out/baseline" -lpthread
alternate "$runs" "$iters" ours baseline
table ours baseline
