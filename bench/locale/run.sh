#!/usr/bin/env bash
# Facet lookup and ctype<char> costs: this library against the LLVM C++
# library (clang++ -stdlib=libc++), built from the same source and run side
# by side. Native only: the baseline is not installed for the cross target.
#   bench/locale/run.sh [iterations] [runs]
# Needs the library built (build/native by default; TESSEL_LIB=<dir of
# libtessel.so> to use another build) and the libc++-14-dev and
# libc++abi-14-dev packages.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="${BENCH_OUT:-$top/build/bench-locale}"
lib="${TESSEL_LIB:-$top/build/native/src}"
mkdir -p "$out"
src="$top/bench/locale/locale_bench.cpp"
clang++ -std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" "$src" \
  -fuse-ld=lld -L"$lib" -Wl,-rpath,"$lib" -ltessel -o "$out/ours"
clang++ -std=c++17 -O2 -stdlib=libc++ "$src" -o "$out/baseline"
. "$top/bench/side_by_side.sh"
alternate "${2:-5}" "${1:-10000000}" ours baseline
table ours baseline
