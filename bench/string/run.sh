#!/usr/bin/env bash
# String costs: this library's small-buffer string against the LLVM C++
# library's (clang++ -stdlib=libc++), built from the same source and run
# side by side, with this library's copy-on-write string beside them (the
# same source built with _TESSEL_USE_CXX11_ABI=0). Native only: the
# baseline is not installed for the cross target.
#   bench/string/run.sh [iterations] [runs]
# Needs the library built (build/native by default; TESSEL_LIB=<dir of
# libtessel.so> to use another build) and the libc++-14-dev and
# libc++abi-14-dev packages.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="${BENCH_OUT:-$top/build/bench-string}"
lib="${TESSEL_LIB:-$top/build/native/src}"
mkdir -p "$out"
src="$top/bench/string/string_bench.cpp"
ours=(clang++ -std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" "$src"
      -fuse-ld=lld -L"$lib" -Wl,-rpath,"$lib" -ltessel)
"${ours[@]}" -o "$out/sso"
"${ours[@]}" -D_TESSEL_USE_CXX11_ABI=0 -o "$out/cow"
clang++ -std=c++17 -O2 -stdlib=libc++ "$src" -o "$out/baseline"
iters=${1:-1000000}
runs=${2:-5}
# Alternate the programs and keep each case's best time: the machine's
# other load only ever adds.
for p in sso cow baseline; do : > "$out/$p.txt"; done
for _ in $(seq "$runs"); do
  for p in sso baseline cow; do "$out/$p" "$iters" >> "$out/$p.txt"; done
done
best() {
  awk '{ ns = $(NF - 1); $NF = ""; $(NF - 1) = ""; sub(/ +$/, "");
         if (!($0 in b) || ns < b[$0]) b[$0] = ns; if (!($0 in o)) o[$0] = n++ }
       END { for (k in b) printf "%d|%s|%s\n", o[k], k, b[k] }' "$1" | sort -n
}
printf '%-36s %10s %10s %7s %10s\n' case ours libc++ ratio cow
join -t'|' -j1 <(best "$out/sso.txt") <(best "$out/baseline.txt") |
  join -t'|' -j1 - <(best "$out/cow.txt") |
  awk -F'|' '{ printf "%-36s %8.2fns %8.2fns %7.2f %8.2fns\n", $2, $3, $5, ($5 > 0 ? $3 / $5 : 0), $7 }'
