#!/usr/bin/env bash
# Regular expressions: regex_search of a few typical patterns over a text
# of about 1 MB (a literal word, a class run, an alternation of words, an
# e-mail shape with captures, a POSIX extended pattern, a case-blind
# word), all matches walked with sregex_iterator, and regex_replace of a
# pattern with captures; this library against the LLVM C++ library
# (clang++ -stdlib=libc++), built from the same source and run side by
# side. Native only: the baseline is not installed for the cross target.
#   bench/regex/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-regex, 3, 3).
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options regex 3 3 "$@"
need_library
need_baseline
src="$top/bench/regex/regex_bench.cpp"
ours "$src" "$out/ours"
baseline "$src" "$out/baseline"
alternate "$runs" "$iters" ours baseline
table ours baseline
