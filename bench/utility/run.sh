#!/usr/bin/env bash
# variant's visit over one to three variants, assignment across
# alternatives, optional's copy and any's small and large values: this
# library against the LLVM C++ library (clang++ -stdlib=libc++), built from
# the same source and run side by side. Native only.
#   bench/utility/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-utility, 2000000, 5). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options utility 2000000 5 "$@"
need_library
need_baseline
src="$top/bench/utility/utility_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline"
alternate "$runs" "$iters" ours baseline
table ours baseline
