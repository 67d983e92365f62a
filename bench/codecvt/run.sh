#!/usr/bin/env bash
# Character conversion: 16 MiB of mixed UTF-8 to wchar_t and back through
# the wide codecvt facet, codecvt_utf8 and wstring_convert, this library
# against the LLVM C++ library (clang++ -stdlib=libc++), built from the
# same source and run side by side; the C library's mbsrtowcs/wcsrtombs
# in both for scale, listed without a ratio (MiB/s on stderr). Native only: the baseline is not
# installed for the cross target.
#   bench/codecvt/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-codecvt, 5, 3).
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options codecvt 5 3 "$@"
need_library
need_baseline
src="$top/bench/codecvt/codecvt_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline" -Wno-deprecated-declarations
alternate "$runs" "$iters" ours baseline
same_code=("mbsrtowcs" "wcsrtombs")
table ours baseline
