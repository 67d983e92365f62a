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
. "$top/bench/side_by_side.sh"
alternate "${2:-5}" "${1:-1000000}" sso baseline cow
table sso baseline cow
