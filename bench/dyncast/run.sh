#!/usr/bin/env bash
# dynamic_cast and initialised-guard costs: this library against the LLVM
# C++ library (clang++ -stdlib=libc++, libc++abi), built from the same
# source and run side by side. Native only: the baseline is not installed
# for the cross target.
#   bench/dyncast/run.sh [iterations] [runs]
# Needs build/native (cmake --preset native && cmake --build --preset native),
# or TESSEL_LIB=<dir holding libtessel.so>, and the libc++-14-dev and
# libc++abi-14-dev packages. BENCH_OUT=<dir> puts the binaries elsewhere.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="${BENCH_OUT:-$top/build/bench-dyncast}"
lib="${TESSEL_LIB:-$top/build/native/src}"
mkdir -p "$out"
src="$top/bench/dyncast/dyncast_bench.cpp"
clang++ -std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" "$src" \
  -fuse-ld=lld -L"$lib" -Wl,-rpath,"$lib" -ltessel -o "$out/ours"
clang++ -std=c++17 -O2 -stdlib=libc++ "$src" -o "$out/baseline"
iters=${1:-2000000}
runs=${2:-5}
# Alternate the two programs and keep each case's best time: the machine's
# other load only ever adds.
: > "$out/ours.txt"
: > "$out/baseline.txt"
for _ in $(seq "$runs"); do
  "$out/ours" "$iters" >> "$out/ours.txt"
  "$out/baseline" "$iters" >> "$out/baseline.txt"
done
best() {
  awk '{ ns = $(NF - 1); $NF = ""; $(NF - 1) = ""; sub(/ +$/, "");
         if (!($0 in b) || ns < b[$0]) b[$0] = ns; if (!($0 in o)) o[$0] = n++ }
       END { for (k in b) printf "%d|%s|%s\n", o[k], k, b[k] }' "$1" | sort -n
}
printf '%-36s %10s %10s %7s\n' case ours libc++ ratio
join -t'|' -j1 <(best "$out/ours.txt") <(best "$out/baseline.txt") |
  awk -F'|' '{ printf "%-36s %8.2fns %8.2fns %7.2f\n", $2, $3, $5, ($5 > 0 ? $3 / $5 : 0) }'
