#!/usr/bin/env bash
# Small-object allocate/deallocate loops through the extension allocators
# (the pool, multi-threaded and bitmap allocators), each against
# std::allocator of this library built from the same source, on one thread
# and on eight; the ratio column is the extension allocator's time over
# std::allocator's (below 1.0 is faster).
#   bench/allocext/run.sh [--target native|aarch64] [--lib DIR] [--out DIR]
#                         [--iters PAIRS] [--runs N]
# (defaults: native, build/bench-allocext-TARGET, 4000000 pairs, 5 runs).
# aarch64 runs under qemu-aarch64: its figures show relative costs only.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options allocext 4000000 5 "$@"
case "$target" in
  native) cxx=(clang++) ;;
  aarch64)
    root="$top/.toolchain/aarch64"
    cxx=(clang++ --target=aarch64-linux-gnu --gcc-toolchain="$root/usr" -fuse-ld=lld)
    run=(qemu-aarch64 -L "$root/usr/aarch64-linux-gnu")
    [ "$lib" != "$top/build/native/src" ] || lib="$top/build/aarch64/src" ;;
  *) echo "$0: --target is native or aarch64" >&2; exit 2 ;;
esac
[ "$out" != "$top/build/bench-allocext" ] || { out="$out-$target"; mkdir -p "$out"; }
need_library
names=(std pool mt bitmap)
for a in "${names[@]}"; do
  "${cxx[@]}" -std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" -DALLOC="$a" \
    "$top/bench/allocext/alloc_bench.cpp" -fuse-ld=lld -L"$lib" -Wl,-rpath,"$lib" -ltessel -o "$out/$a"
done
alternate "$runs" "$iters" "${names[@]}"
for a in pool mt bitmap; do
  echo "== $a against std::allocator"
  table "$a" std
done
