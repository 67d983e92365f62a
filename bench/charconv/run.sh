#!/usr/bin/env bash
# <charconv>'s double to_chars (shortest, and with a precision) and
# from_chars over random values: this library against the LLVM C++ library
# (clang++ -stdlib=libc++), built from the same source and run side by
# side. A baseline without floating-point from_chars is built without those
# cases, and the table leaves their rows out. Native only.
#   bench/charconv/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-charconv, 2000000, 3). Needs the
# library built and the LLVM C++ library's development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options charconv 2000000 3 "$@"
need_library
need_baseline
src="$top/bench/charconv/charconv_bench.cpp"
ours "$src" "$out/ours"
# Does the baseline have floating-point from_chars?
printf '#include <charconv>\nint main() { double d; const char s[] = "1"; return int(std::from_chars(s, s + 1, d).ec); }\n' > "$out/probe.cpp"
from_chars_flag=-DNO_FROM_CHARS
if baseline "$out/probe.cpp" "$out/probe" 2>/dev/null; then from_chars_flag=; fi
baseline "$src" "$out/baseline" $from_chars_flag
alternate "$runs" "$iters" ours baseline
table ours baseline
