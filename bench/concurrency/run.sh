#!/usr/bin/env bash
# Thread, mutex, call_once, future and shared_ptr costs: this library
# against the LLVM C++ library (clang++ -stdlib=libc++), built from the same
# source and run side by side. Native only: the baseline is not installed
# for the cross target.
#   bench/concurrency/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-concurrency, 2000000, 5). Needs
# the library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options concurrency 2000000 5 "$@"
need_library
need_baseline
src="$top/bench/concurrency/concurrency_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline" -pthread
alternate "$runs" "$iters" ours baseline
table ours baseline
