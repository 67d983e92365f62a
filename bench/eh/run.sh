#!/usr/bin/env bash
# Throw-and-catch latency and its scaling over threads: this library against
# the LLVM C++ library (clang++ -stdlib=libc++, libc++abi), built from the
# same source and run side by side. Native only: the baseline is not
# installed for the cross target.
#   bench/eh/run.sh [iterations] [runs]
# Needs build/native (or TESSEL_LIB=<dir holding libtessel.so>) and the
# libc++-14-dev and libc++abi-14-dev packages.
# Ratio = ours / libc++: below 1.0 is faster. For the "slowdown" rows (time
# per throw with n threads over time with one) below 1.0 means we scale
# better.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build/bench-eh"
lib="${TESSEL_LIB:-$top/build/native/src}"
mkdir -p "$out"
src="$top/bench/eh/eh_bench.cpp"
clang++ -std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" "$src" \
  -fuse-ld=lld -L"$lib" -Wl,-rpath,"$lib" -ltessel -lpthread -o "$out/ours"
clang++ -std=c++17 -O2 -stdlib=libc++ "$src" -lpthread -o "$out/baseline"
iters=${1:-200000}
runs=${2:-3}
# Alternate the two programs and keep each case's best figure: the
# machine's other load only ever adds.
: > "$out/ours.txt"
: > "$out/baseline.txt"
for _ in $(seq "$runs"); do
  "$out/ours" "$iters" >> "$out/ours.txt"
  "$out/baseline" "$iters" >> "$out/baseline.txt"
done
best() {
  awk '{ v = $(NF - 1); u = $NF; $NF = ""; $(NF - 1) = ""; sub(/ +$/, "");
         if (!($0 in b) || v < b[$0]) b[$0] = v; unit[$0] = u; if (!($0 in o)) o[$0] = n++ }
       END { for (k in b) printf "%d|%s|%s|%s\n", o[k], k, b[k], unit[k] }' "$1" | sort -n
}
printf '%-44s %11s %11s %7s\n' case ours libc++ ratio
join -t'|' -j1 <(best "$out/ours.txt") <(best "$out/baseline.txt") |
  awk -F'|' '{ printf "%-44s %9.2f%-2s %9.2f%-2s %7.2f\n", $2, $3, $4, $6, $7, ($6 > 0 ? $3 / $6 : 0) }'
