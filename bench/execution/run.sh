#!/usr/bin/env bash
# The execution policies: for_each, transform, reduce, transform_reduce and
# sort on a million elements, plain against the LLVM C++ library
# (clang++ -stdlib=libc++), then this library's seq and par forms against
# its plain ones (below 1.0 is faster). par splits the work over the
# processors the process may run on: run under `taskset` to choose them.
# Native only: the baseline is not installed for the cross target.
#   bench/execution/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-execution, 20, 3). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options execution 20 3 "$@"
need_library
need_baseline
src="$top/bench/execution/execution_bench.cpp"
ours "$src" "$out/ours"
ours "$src" "$out/ours-seq" -DBENCH_POLICY=seq
ours "$src" "$out/ours-par" -DBENCH_POLICY=par
baseline "$src" "$out/baseline"
alternate "$runs" "$iters" ours ours-seq ours-par baseline
table ours baseline
echo
echo "== under a policy, against the plain call"
table ours-par ours
echo
table ours-seq ours
