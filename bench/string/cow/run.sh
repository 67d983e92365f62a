#!/usr/bin/env bash
# The copy-on-write string (this library, _TESSEL_USE_CXX11_ABI=0) against
# the LLVM C++ library's string (clang++ -stdlib=libc++), built from the
# same source and run side by side.
#   bench/string/cow/run.sh [--target native|aarch64] [--lib DIR] [--out DIR]
#                           [--iters SCALE] [--runs N]
# (defaults: native, build/<target>/src, build/bench-string-cow-TARGET,
# scale 1, 3 runs). The scale multiplies every iteration count. aarch64
# runs ours only under qemu-aarch64 (relative costs only: no baseline there).
set -euo pipefail
. "$(dirname "$0")/../../side_by_side.sh"
bench_options string-cow 1 3 "$@"
src="$top/bench/string/cow/cow_bench.cpp"
flags=(-std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" -D_TESSEL_USE_CXX11_ABI=0)
case "$target" in
  native) ;;
  aarch64)
    root="$top/.toolchain/aarch64"
    run=(qemu-aarch64 -L "$root/usr/aarch64-linux-gnu")
    [ "$lib" != "$top/build/native/src" ] || lib="$top/build/aarch64/src" ;;
  *) echo "$0: --target is native or aarch64" >&2; exit 2 ;;
esac
[ "$out" != "$top/build/bench-string-cow" ] || { out="$out-$target"; mkdir -p "$out"; }
need_library
if [ "$target" = native ]; then
  need_baseline
  ours "$src" "$out/ours" -D_TESSEL_USE_CXX11_ABI=0 -pthread
  baseline "$src" "$out/baseline" -pthread
  alternate "$runs" "$iters" ours baseline
  table ours baseline
else
  clang++ --target=aarch64-linux-gnu --gcc-toolchain="$root/usr" -fuse-ld=lld "${flags[@]}" "$src" \
    -L"$lib" -Wl,-rpath,"$lib" -ltessel -pthread -o "$out/ours"
  alternate "$runs" "$iters" ours
  table ours
fi
