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
. "$top/bench/side_by_side.sh"
alternate "${2:-3}" "${1:-200000}" ours baseline
table ours baseline
