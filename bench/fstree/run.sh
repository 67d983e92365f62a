#!/usr/bin/env bash
# A tree of about 100,000 entries (directories and small files) walked with
# recursive_directory_iterator, copied with copy_options::recursive and
# removed with remove_all; this library against the LLVM C++ library
# (clang++ -stdlib=libc++), built from the same source and run side by
# side. Native only: the baseline is not installed for the cross target.
#   bench/fstree/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-fstree, 2, 2; --iters is the
# number of timed rounds per run). The tree is built in --out and removed.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options fstree 2 2 "$@"
need_library
need_baseline
src="$top/bench/fstree/fstree_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline"
mkdir -p "$out/tree"
args=("$out/tree")
alternate "$runs" "$iters" ours baseline
table ours baseline
rm -rf "$out/tree"
