#!/usr/bin/env bash
# The copy-on-write string (this library, _TESSEL_USE_CXX11_ABI=0) against
# the LLVM C++ library's string (clang++ -stdlib=libc++), built from the
# same source and run side by side.
#   bench/string/cow/run.sh [native|aarch64] [scale] [runs]
# native needs build/native (cmake --preset native && cmake --build --preset
# native) and the libc++-14-dev package; aarch64 needs build/aarch64, runs
# ours only under qemu-aarch64 (relative costs only: no baseline there).
# The scale multiplies every iteration count (default 1).
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
target=${1:-native}
scale=${2:-1}
runs=${3:-3}
src="$top/bench/string/cow/cow_bench.cpp"
lib=${TESSEL_LIB_DIR:-"$top/build/$target/src"}
out="$top/build/bench-string-cow-$target"
mkdir -p "$out"
flags=(-std=c++17 -O2 -nostdinc++ -nostdlib++ -I"$top/include" -D_TESSEL_USE_CXX11_ABI=0)
run=()
case "$target" in
  native)
    clang++ "${flags[@]}" "$src" -fuse-ld=lld -L"$lib" -Wl,-rpath,"$lib" -ltessel -pthread -o "$out/ours"
    clang++ -std=c++17 -O2 -stdlib=libc++ "$src" -pthread -o "$out/baseline" ;;
  aarch64)
    root="$top/.toolchain/aarch64"
    clang++ --target=aarch64-linux-gnu --gcc-toolchain="$root/usr" -fuse-ld=lld "${flags[@]}" "$src" \
      -L"$lib" -Wl,-rpath,"$lib" -ltessel -pthread -o "$out/ours"
    run=(qemu-aarch64 -L "$root/usr/aarch64-linux-gnu") ;;
  *) echo "usage: $0 [native|aarch64] [scale] [runs]" >&2; exit 2 ;;
esac
. "$top/bench/side_by_side.sh"
if [ "$target" = native ]; then
  alternate "$runs" "$scale" ours baseline
  table ours baseline
else
  alternate "$runs" "$scale" ours
  table ours
fi
