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
# Alternate the programs and keep each case's best time: the machine's other
# load only ever adds.
: > "$out/ours.txt"
: > "$out/baseline.txt"
for _ in $(seq "$runs"); do
  "${run[@]}" "$out/ours" "$scale" >> "$out/ours.txt"
  if [ "$target" = native ]; then "$out/baseline" "$scale" >> "$out/baseline.txt"; fi
done
best() {
  awk '{ ns = $(NF - 1); $NF = ""; $(NF - 1) = ""; sub(/ +$/, "");
         if (!($0 in b) || ns < b[$0]) b[$0] = ns; if (!($0 in o)) o[$0] = n++ }
       END { for (k in b) printf "%d|%s|%s\n", o[k], k, b[k] }' "$1" | sort -n
}
if [ "$target" = native ]; then
  printf '%-24s %10s %10s %7s\n' case ours libc++ ratio
  join -t'|' -j1 <(best "$out/ours.txt") <(best "$out/baseline.txt") |
    awk -F'|' '{ printf "%-24s %8.2fns %8.2fns %7.2f\n", $2, $3, $5, ($5 > 0 ? $3 / $5 : 0) }'
else
  printf '%-24s %10s\n' case ours
  best "$out/ours.txt" | awk -F'|' '{ printf "%-24s %8.2fns\n", $2, $3 }'
fi
