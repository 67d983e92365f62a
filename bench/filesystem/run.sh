#!/usr/bin/env bash
# Path costs: this library's path (small-buffer string) against the LLVM C++
# library's, built from the same source and run side by side, with the
# copy-on-write build beside them. Native only.
#   bench/filesystem/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-filesystem, 1000000, 5). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options filesystem 1000000 5 "$@"
need_library
need_baseline
src="$top/bench/filesystem/path_bench.cpp"
ours "$src" "$out/sso"
ours "$src" "$out/cow" -D_TESSEL_USE_CXX11_ABI=0
baseline "$src" "$out/baseline"
alternate "$runs" "$iters" sso baseline cow
table sso baseline cow
