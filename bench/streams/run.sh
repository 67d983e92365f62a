#!/usr/bin/env bash
# Number I/O through the streams: 10 million ints and 10 million doubles
# written through an ostream onto a counting buffer, and read back through
# an istream from memory, this library against the LLVM C++ library
# (clang++ -stdlib=libc++), built from the same source and run side by
# side. Native only: the baseline is not installed for the cross target.
#   bench/streams/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-streams, 2, 3).
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options streams 2 3 "$@"
need_library
need_baseline
src="$top/bench/streams/stream_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline"
alternate "$runs" "$iters" ours baseline
table ours baseline
