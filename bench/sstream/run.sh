#!/usr/bin/env bash
# String streams: 10 million short lines built in an ostringstream and
# taken with str(), then parsed back with an istringstream (word by word,
# and with getline), this library's small-buffer and copy-on-write string
# streams against the LLVM C++ library (clang++ -stdlib=libc++), built from
# the same source and run side by side. Native only: the baseline is not
# installed for the cross target.
#   bench/sstream/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-sstream, 2, 3).
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options sstream 2 3 "$@"
need_library
need_baseline
src="$top/bench/sstream/sstream_bench.cpp"
ours "$src" "$out/sso"
ours "$src" "$out/cow" -D_TESSEL_USE_CXX11_ABI=0
baseline "$src" "$out/baseline"
alternate "$runs" "$iters" sso baseline cow
table sso baseline cow
