#!/usr/bin/env bash
# File streams: a 256 MiB file copied with out << in.rdbuf(), with 64 KiB
# read/write and with a get/put loop, beside the C library's read/write
# loop (the same code in both, listed without a ratio), and a 64 MiB UTF-8
# file read through a wifstream under C.UTF-8; this library against the
# LLVM C++ library (clang++ -stdlib=libc++), built from the same source
# and run side by side. Native only: the baseline is not installed for
# the cross target.
#   bench/fstream/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-fstream, 1, 3).
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options fstream 1 3 "$@"
need_library
need_baseline
src="$top/bench/fstream/fstream_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline"
mkdir -p "$out/files"
args=("$out/files")
alternate "$runs" "$iters" ours baseline
same_code=("copy 256 MiB by C read/write")
table ours baseline
rm -rf "$out/files"
