#!/usr/bin/env bash
# String costs: this library's small-buffer string against the LLVM C++
# library's (clang++ -stdlib=libc++), built from the same source and run
# side by side, with this library's copy-on-write string beside them (the
# same source built with _TESSEL_USE_CXX11_ABI=0). Native only: the
# baseline is not installed for the cross target.
#   bench/string/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-string, 1000000, 5). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options string 1000000 5 "$@"
need_library
need_baseline
src="$top/bench/string/string_bench.cpp"
ours "$src" "$out/sso"
ours "$src" "$out/cow" -D_TESSEL_USE_CXX11_ABI=0
baseline "$src" "$out/baseline"
alternate "$runs" "$iters" sso baseline cow
table sso baseline cow
