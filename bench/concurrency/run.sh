#!/usr/bin/env bash
# Thread, mutex, call_once, future and shared_ptr costs: this library
# against the LLVM C++ library (clang++ -stdlib=libc++), built from the same
# source and run side by side. Native only: the baseline is not installed
# for the cross target.
#   bench/concurrency/run.sh [iterations] [runs]
# Needs build/native (cmake --preset native && cmake --build --preset native),
# or TESSEL_LIB=<dir holding libtessel.so>, and the libc++-14-dev and
# libc++abi-14-dev packages. BENCH_OUT=<dir> puts the binaries elsewhere.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="${BENCH_OUT:-$top/build/bench-concurrency}"
lib="${TESSEL_LIB:-$top/build/native/src}"
mkdir -p "$out"
src="$top/bench/concurrency/concurrency_bench.cpp"
clang++ -std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" "$src" \
  -fuse-ld=lld -L"$lib" -Wl,-rpath,"$lib" -ltessel -o "$out/ours"
clang++ -std=c++17 -O2 -stdlib=libc++ -pthread "$src" -o "$out/baseline"
. "$top/bench/side_by_side.sh"
alternate "${2:-5}" "${1:-2000000}" ours baseline
table ours baseline
