#!/usr/bin/env bash
# Build and run the red-black tree benchmark against the library's node
# algorithms (compiled from src/support/containers at -O2).
#   bench/containers/run.sh [native|aarch64] [nodes] [rounds]
# aarch64 runs under qemu-aarch64: its figures show relative costs only.
# There is no peer baseline yet: the ordered containers' headers come later.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
target=${1:-native}
out="$top/build/bench-containers-$target"
mkdir -p "$out"
flags=(-std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include")
run=()
case "$target" in
  native) cxx=(clang++) ;;
  aarch64)
    root="$top/.toolchain/aarch64"
    cxx=(clang++ --target=aarch64-linux-gnu --gcc-toolchain="$root/usr" -fuse-ld=lld)
    run=(qemu-aarch64 -L "$root/usr/aarch64-linux-gnu") ;;
  *) echo "usage: $0 [native|aarch64] [nodes] [rounds]" >&2; exit 2 ;;
esac
"${cxx[@]}" "${flags[@]}" "$top/bench/containers/rb_tree_bench.cpp" \
  "$top/src/support/containers/rb_tree.cpp" -o "$out/rb_tree_bench"
"${run[@]}" "$out/rb_tree_bench" "${2:-1000000}" "${3:-3}"
