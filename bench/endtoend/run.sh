#!/usr/bin/env bash
# End to end: six programs as users write them (word counts through
# getline and istringstream; a CSV table through file streams and the
# manipulators; numbers to and from cout and cin, synchronised with stdio
# and not, beside the same output through printf, the same C library code
# in both and so listed without a ratio; file copies through the
# buffer inserter, blocks and single characters; UTF-8 text through wide
# file streams; log lines built in ostringstreams), run on generated input
# (gen_input.c, about 32 MiB of words), each case in a child process with
# its standard input and output on files, measured as the processor time
# it used. This library against the LLVM C++ library (clang++
# -stdlib=libc++), built from the same source and run side by side; every
# output must match the baseline's byte for byte.
# Native only: the baseline is not installed for the cross target.
#   bench/endtoend/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-endtoend, 1, 3).
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options endtoend 1 3 "$@"
need_library
need_baseline
here="$top/bench/endtoend"
ours "$here/endtoend_bench.cpp" "$out/ours"
baseline "$here/endtoend_bench.cpp" "$out/baseline"
built_only
mib=32
input="$out/input-$mib"
if [ ! -e "$input/utf8.txt" ]; then
  mkdir -p "$input"
  clang -O2 "$here/gen_input.c" -o "$out/gen_input"
  "$out/gen_input" "$input" "$mib"
fi
rm -rf "$out/results" && mkdir -p "$out/results"
args=("$input" "$out/results")
alternate "$runs" "$iters" ours baseline

# The same bytes from both libraries, and printf's text equal to cout's.
same=yes
for f in "$out/results/ours"/*; do
  cmp -s "$f" "$out/results/baseline/${f##*/}" || { echo "outputs differ: ${f##*/}"; same=no; }
done
cmp -s "$out/results/ours/numio-write.out" "$out/results/ours/numio-printf.out" ||
  { echo "outputs differ: numio-write.out and numio-printf.out"; same=no; }
echo "outputs identical: $same"
same_code=("numio-printf")
table ours baseline
best "$out/ours.txt" | awk -F'|' '$2 == "numio-write" { w = $3 } $2 == "numio-printf" { p = $3 }
  END { if (p > 0) printf "numio-write (unsynchronised) / numio-printf: %.2f\n", w / p }'
[ "$same" = yes ]
