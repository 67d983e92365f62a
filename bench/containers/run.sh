#!/usr/bin/env bash
# Build and run the red-black tree benchmark against the library's node
# algorithms (compiled from src/support/containers at -O2).
#   bench/containers/run.sh [--target native|aarch64] [--out DIR]
#                           [--iters NODES] [--runs N]
# (defaults: native, build/bench-containers-TARGET, 1000000 nodes, 3 runs).
# aarch64 runs under qemu-aarch64: its figures show relative costs only.
# There is no peer baseline yet: the ordered containers' headers come later.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options containers 1000000 3 "$@"
case "$target" in
  native) cxx=(clang++) ;;
  aarch64)
    root="$top/.toolchain/aarch64"
    cxx=(clang++ --target=aarch64-linux-gnu --gcc-toolchain="$root/usr" -fuse-ld=lld)
    run=(qemu-aarch64 -L "$root/usr/aarch64-linux-gnu") ;;
  *) echo "$0: --target is native or aarch64" >&2; exit 2 ;;
esac
[ "$out" != "$top/build/bench-containers" ] || { out="$out-$target"; mkdir -p "$out"; }
"${cxx[@]}" -std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" \
  "$top/bench/containers/rb_tree_bench.cpp" \
  "$top/src/support/containers/rb_tree.cpp" -o "$out/rb_tree_bench"
alternate "$runs" "$iters" rb_tree_bench
table rb_tree_bench
