#!/usr/bin/env bash
# Node container costs. Natively: map, set, unordered_map and list (at 10^3
# elements and at the --iters size) against the LLVM C++ library
# (clang++ -stdlib=libc++), built from the same source and run side by
# side; then, on either target, the red-black tree benchmark against the
# library's node algorithms (compiled from src/support/containers at -O2).
#   bench/containers/run.sh [--lib DIR] [--target native|aarch64] [--out DIR]
#                           [--iters N] [--runs N]
# (defaults: build/native/src, native, build/bench-containers-TARGET,
# 1000000, 3 runs). aarch64 runs under qemu-aarch64 and has no baseline:
# its figures show relative costs only.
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
if [ "$target" = native ]; then
  need_library
  need_baseline
  ours "$top/bench/containers/nodes_bench.cpp" "$out/nodes"
  baseline "$top/bench/containers/nodes_bench.cpp" "$out/baseline"
  alternate "$runs" "$iters" nodes baseline
  table nodes baseline
  echo
fi
"${cxx[@]}" -std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" \
  "$top/bench/containers/rb_tree_bench.cpp" \
  "$top/src/support/containers/rb_tree.cpp" -o "$out/rb_tree_bench"
alternate "$runs" "$iters" rb_tree_bench
table rb_tree_bench
